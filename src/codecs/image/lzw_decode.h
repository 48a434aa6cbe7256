#pragma once
// LZW as GIF images and TIFF strips store it.
//
// GIF: codes least significant bit first, starting one bit wider than the
// minimum code size; the clear code is 2^size, the end code the one after,
// and the width grows once the table holds 2^width entries. TIFF: codes
// most significant bit first from 9 bits, clear 256, end of strip 257, and
// the width grows one code early (at 511, 1023 and 2047 entries); after an
// end code the next strip starts at the next byte (a zero byte between
// strips is skipped), so strips joined end to end decode as one. PDF's
// LZWDecode filter is TIFF's form with 257 the end of the data; its
// /EarlyChange 0 grows the width only when the table fills it (at 512,
// 1024 and 2048 entries).
//
// Damaged data never fail: a code beyond the table, or data that end in
// the middle, stop the decoding and the bytes decoded so far are the
// result. A string is copied from where the output holds it already, so
// any length decodes.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace codecs::image {

enum class LzwMode { gif, tiff, pdf, pdfLateChange };

struct LzwOutput {
    std::string error;                // empty, kErrPictureData (a code size GIF has not), kErrMemory
    std::vector<unsigned char> bytes; // at most the limit
};

// Decodes `data` into at most `outMax` bytes. `minCodeBits` is GIF's
// minimum code size (1 to 8); the other forms ignore it.
LzwOutput LzwDecode(std::string_view data, std::size_t outMax, LzwMode mode, int minCodeBits);

}  // namespace codecs::image

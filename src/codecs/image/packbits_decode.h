#pragma once
// PackBits, the byte run coding of TIFF strips: a header byte n read as
// signed copies the next n + 1 bytes (0 to 127), repeats the next byte
// 1 - n times (-1 to -127) or does nothing (-128). Runs go on until the
// input is used up or the output reaches the limit; data that end inside
// a run give what was there.

#include <cstddef>
#include <string_view>

namespace codecs::image {

// Decodes `data` as one continuous stream into `out`, which has room for
// `limit` bytes, and returns how many it wrote (at most `limit`); the
// bytes past that may have been overwritten.
std::size_t PackBitsDecode(std::string_view data, unsigned char* out, std::size_t limit);

}  // namespace codecs::image

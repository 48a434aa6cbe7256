#pragma once
// What the stream decoders' fuzz targets do with their input, shared with
// the replay test of their corpora: each decoder in each of its forms,
// its output bound checked with abort().

#include "codecs/image/lzw_decode.h"
#include "codecs/text/ascii85_decode.h"
#include "codecs/text/ascii_hex_decode.h"

#include <cstdlib>
#include <string_view>

namespace fuzz {

// Both ASCII filters: ASCII85 and, beside it, ASCIIHex.
inline void decodeAscii85(std::string_view bytes) {
    const auto out = codecs::text::Ascii85Decode(bytes);
    if (out && out->size() > bytes.size() * 4 + 4) std::abort();
    const auto hex = codecs::text::AsciiHexDecode(bytes);
    if (hex && hex->size() > bytes.size() / 2 + 1) std::abort();
}

inline void decodeLzw(std::string_view bytes) {
    using codecs::image::LzwMode;
    constexpr std::size_t kLimit = 1 << 20;
    const int minCodeBits = bytes.empty() ? 8 : 1 + static_cast<unsigned char>(bytes[0]) % 8;
    for (const LzwMode mode : {LzwMode::gif, LzwMode::tiff, LzwMode::pdf, LzwMode::pdfLateChange}) {
        if (codecs::image::LzwDecode(bytes, kLimit, mode, minCodeBits).bytes.size() > kLimit) std::abort();
    }
}

}  // namespace fuzz

#pragma once
// Reading in_buf as the PDF road does: by position, every read checked
// against read_size (a position outside the file reads as 0), and keys
// compared as fixed byte prefixes.

#include "convert/conversion.h"

#include <string_view>

namespace convert::pdf {

inline unsigned char byteAt(const Conversion& c, long long at) {
    return at >= 0 && at < c.read_size ? static_cast<unsigned char>(c.in_buf[static_cast<std::size_t>(at)]) : 0;
}

// True when the bytes from `at` on are `key`.
inline bool bytesAre(const Conversion& c, long long at, std::string_view key) {
    if (at < 0 || at + static_cast<long long>(key.size()) > c.read_size) return false;
    return std::string_view(c.in_buf).substr(static_cast<std::size_t>(at), key.size()) == key;
}

// The byte at `at` of a buffer other than in_buf (a content stream, a
// decoded CMap), 0 outside it.
inline unsigned char byteOf(std::string_view buf, long long at) {
    return at >= 0 && at < static_cast<long long>(buf.size()) ? static_cast<unsigned char>(buf[static_cast<std::size_t>(at)]) : 0;
}

inline bool isDigit(unsigned char b) { return b >= '0' && b <= '9'; }
inline bool isLineBlank(unsigned char b) { return b == ' ' || b == '\r' || b == '\n'; }
// A byte joining the digits of a resource name's number: "C2_0", and
// "f-0-1" as cairo names its fonts.
inline bool isNumberJoin(unsigned char b) { return b == '_' || b == '-'; }
// A byte of a resource name as the walk and the interpreter read one.
inline bool isNameByte(unsigned char b) {
    return isDigit(b) || (b >= 'A' && b <= 'Z') || (b >= 'a' && b <= 'z') || isNumberJoin(b);
}

}  // namespace convert::pdf

namespace convert::pdf {

// The first two bytes of compressed stream data: the zlib headers a
// FlateDecode stream begins with, and a JPEG's start mark. The object
// streams are looked for without 78 5E, the lowest level's header.
inline bool isDataStartPair(unsigned char b0, unsigned char b1, bool withFastest) {
    switch (b0 << 8 | b1) {
        case 0x5885: case 0x68DE: case 0xFFD8: case 0x4889: case 0x789C: case 0x78DA: case 0x7801: return true;
        case 0x785E: return withFastest;
        default: return false;
    }
}

}  // namespace convert::pdf

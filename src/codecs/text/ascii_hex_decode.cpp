/*
 * Pairs hex digits into bytes in one pass: `high` holds the first digit of a pair until its
 * partner arrives, and the count of invalid bytes decides at the end whether the output is
 * returned.
 */
#include "codecs/text/ascii_hex_decode.h"

namespace codecs::text {
namespace {

int hexValue(unsigned char b) {
    if (b >= '0' && b <= '9') return b - '0';
    if (b >= 'a' && b <= 'f') return b - 'a' + 10;
    if (b >= 'A' && b <= 'F') return b - 'A' + 10;
    return -1;
}

bool isWhite(unsigned char b) {
    return b == ' ' || b == '\t' || b == '\r' || b == '\n' || b == '\f' || b == '\0';
}

}  // namespace

std::optional<std::string> AsciiHexDecode(std::string_view in) {
    std::string out;
    out.reserve(in.size() / 2 + 1);
    std::size_t invalid = 0;
    int high = -1;
    for (const char ch : in) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b == '>') break;
        if (isWhite(b)) continue;
        const int v = hexValue(b);
        if (v < 0) {
            ++invalid;
        } else if (high < 0) {
            high = v;
        } else {
            out += static_cast<char>(high << 4 | v);
            high = -1;
        }
    }
    if (high >= 0) out += static_cast<char>(high << 4);
    // The length is that of the whole input, white space and anything after ">" included; halves
    // round down, so 5 bytes allow 2 invalid ones.
    if (invalid > in.size() / 2) return std::nullopt;
    return out;
}

}  // namespace codecs::text

/*
 * Packs four 6-bit values into a 24-bit group, then hands its three bytes to the sink from the top
 * down, stopping when the sink refuses one.
 */
#include "codecs/text/base64_decode.h"

namespace codecs::text {
namespace {

int base64Value(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return c - 'A';
    if (c >= 'a' && c <= 'z') return c - 'a' + 26;
    if (c >= '0' && c <= '9') return c - '0' + 52;
    if (c == '+') return 62;
    if (c == '/') return 63;
    return 0;
}

}  // namespace

void decodeBase64(std::string_view in, TextSink& out, bool keepZeros) {
    std::size_t i = 0;
    const std::size_t n = in.size();
    while (i < n) {
        unsigned group = 0;
        for (int k = 0; k < 4; ++k) {
            for (int skip = 0; skip < 2 && i < n && static_cast<unsigned char>(in[i]) < 0x20; ++skip) ++i;
            group = (group << 6) | static_cast<unsigned>(i < n ? base64Value(in[i]) : 0);
            if (i < n) ++i;
        }
        // A group always offers three bytes, so padding shows: "QQ==" gives 0x41 and two zero
        // bytes, or two blanks without keepZeros.
        for (int k = 0; k < 3; ++k) {
            char c = static_cast<char>((group >> (16 - 8 * k)) & 0xFF);
            if (!out.put(keepZeros ? c : blankIfZero(c))) return;
        }
    }
}

}  // namespace codecs::text

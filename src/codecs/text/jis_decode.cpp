/*
 * Turns EUC and escape-switched JIS text into Shift-JIS. Both loops cut the input into characters,
 * send two-byte ones through putJisPair and jisToSjis, copy plain bytes singly, and return as soon
 * as the sink refuses output.
 */
#include "codecs/text/jis_decode.h"

namespace codecs::text {
namespace {

constexpr char kEsc = 0x1B;

bool putJisPair(TextSink& out, unsigned j1, unsigned j2) {
    unsigned s = jisToSjis(j1, j2);
    return out.put2(blankIfZero(static_cast<char>(s >> 8)), blankIfZero(static_cast<char>(s & 0xFF)));
}

}  // namespace

// Two JIS rows share one lead byte, the odd row taking the lower trail bytes. Adding 0xB0 above
// row 0x5E skips the leads 0xA0 to 0xDF; adding 0x20 from 0x60 on skips trail 0x7F. So 0x24 0x22
// gives 0x82A0. A byte out of range gives 0, which putJisPair writes as two blanks.
unsigned jisToSjis(unsigned j1, unsigned j2) {
    if (j1 < 0x21 || j1 > 0x7E || j2 < 0x21 || j2 > 0x7E) return 0;
    unsigned s1 = ((j1 + 1) >> 1) + (j1 <= 0x5E ? 0x70 : 0xB0);
    unsigned s2 = j2 + ((j1 & 1) ? (j2 < 0x60 ? 0x1F : 0x20) : 0x7E);
    return (s1 << 8) | s2;
}

void decodeEuc(std::string_view in, TextSink& out) {
    const std::size_t n = in.size();
    for (std::size_t i = 0; i < n;) {
        unsigned char b = static_cast<unsigned char>(in[i]);
        unsigned char b1 = byteAt(in, i + 1);
        bool ok;
        if (b == 0x8E && i + 1 < n && b1 >= 0x9F && b1 <= 0xDF) {
            ok = out.put(static_cast<char>(b1 == 0x9F ? 0xDD : b1));
            i += 2;
        } else if (b == 0x8F && i + 2 < n && b1 >= 0x9F && byteAt(in, i + 2) >= 0x9F) {
            ok = out.put2('\x81', '\xA5');
            i += 3;
        } else if (b >= 0xA1 && i + 1 < n && b1 >= 0xA0) {
            // EUC is JIS with the top bits set: 0xA4 0xA2 becomes 0x24 0x22.
            ok = putJisPair(out, b - 0x80u, b1 - 0x80u);
            i += 2;
        } else {
            ok = out.put(blankIfZero(static_cast<char>(b)));
            ++i;
        }
        if (!ok) return;
    }
}

void decodeJis(std::string_view in, TextSink& out) {
    const std::size_t n = in.size();
    bool twoByte = false;
    for (std::size_t i = 0; i < n;) {
        if (in[i] == kEsc && i + 2 < n) {
            std::string_view seq = in.substr(i + 1, 2);
            if (seq == "$B" || seq == "(J" || seq == "(B") {
                twoByte = seq == "$B";
                i += 3;
                continue;
            }
        }
        unsigned char b = static_cast<unsigned char>(in[i]);
        unsigned char b1 = byteAt(in, i + 1);
        bool ok;
        // A control byte is never paired, so a line end inside two-byte text goes out alone and
        // leaves the mode set.
        if (twoByte && i + 1 < n && b > 0x1F && b1 > 0x1F) {
            ok = putJisPair(out, b, b1);
            i += 2;
        } else {
            ok = out.put(blankIfZero(static_cast<char>(b)));
            ++i;
        }
        if (!ok) return;
    }
}

}  // namespace codecs::text

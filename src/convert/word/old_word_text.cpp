/*
 * Pulls the plain text out of two old file layouts, in one forward pass each. Both converters take
 * their bytes from fileBytes, stop where endsText finds an end pair, and translate control bytes
 * into line breaks and TABs as they go. A sink that runs out of room ends the pass and keeps what
 * was written.
 */
#include "convert/word/old_word_text.h"

#include "convert/char_convert.h"
#include "convert/word/word_bytes.h"

#include <algorithm>

namespace convert::word {

namespace {

constexpr std::size_t kWinWordTextStart = 0x180;
constexpr std::size_t kWinWordTextEnd = 0x1C;
constexpr std::size_t kDosWordTextStart = 0x201;

// The end of the text: a pair 00 00 or 1E 78 at `pos`.
bool endsText(std::string_view in, std::size_t pos) {
    const unsigned a = byteAt(in, pos), b = byteAt(in, pos + 1);
    return (a == 0 && b == 0) || (a == 0x1E && b == 0x78);
}

std::string_view fileBytes(const Conversion& c) {
    return std::string_view(c.in_buf).substr(0, std::min<std::size_t>(c.in_buf.size(), static_cast<std::size_t>(std::max(c.read_size, 0))));
}

}  // namespace

void convertWinWord2(Conversion& c) {
    const std::string_view in = fileBytes(c);
    const std::size_t field = u24At(in, kWinWordTextEnd);
    const std::size_t end = field == 0 ? in.size() : std::min(field, in.size());
    for (std::size_t pos = kWinWordTextStart; pos < end && !endsText(in, pos);) {
        const unsigned b = byteAt(in, pos);
        if (b == 0x0D && byteAt(in, pos + 1) == 0x07) {
            // The row's last cell and the row itself each bring a 0D 07, so four bytes make one
            // break: A 0D 07 B 0D 07 0D 07 gives A, TAB, B, line break.
            const bool rowEnd = byteAt(in, pos + 2) == 0x0D && byteAt(in, pos + 3) == 0x07;
            appendText(c.out, rowEnd ? "\r\n" : "\t");
            pos += rowEnd ? 4 : 2;
            continue;
        }
        if (b != 0 && !c.out.put(static_cast<char>(b))) break;
        ++pos;
    }
}

void convertDosWord(Conversion& c) {
    const std::string_view in = fileBytes(c);
    for (std::size_t pos = kDosWordTextStart; pos < in.size() && !endsText(in, pos); ++pos) {
        const unsigned b = byteAt(in, pos);
        if (b == 0x0D && byteAt(in, pos + 1) != 0x0A) appendText(c.out, "\r\n");
        else if (b == 0x07) c.out.put('\t');
        else if (b == 0x0B) c.out.put('~');
        else if (b != 0) c.out.put(static_cast<char>(FoldWesternChar(static_cast<int>(b))));
        // Stops while a line break's two characters may no longer fit, as the results of put are
        // not looked at here.
        if (c.out.pos + 2 >= c.out.cap) break;
    }
}

}  // namespace convert::word

/*
 * Converts Shift-JIS bytes to document text and back, and keeps lists of the positions that need
 * special counting. Encoding looks characters up in a table that is built once from the converter
 * and shared by all encoders; the first character the table lacks sends the whole text through the
 * encoder's own converter instead. For the positions, scan collects the marks of a piece of text
 * and splice works them into an existing list, which has to stay sorted for its binary searches.
 */
#include "platform/ui/rich_edit_text.h"

#include "platform/sjis.h"
#include "platform/ui/qt_text.h"

#include <algorithm>
#include <cstdint>

namespace platform::ui::rich_edit {

QString textIn(std::string_view sjis) {
    std::size_t nul = sjis.find('\0');
    if (nul != std::string_view::npos) sjis = sjis.substr(0, nul);
    QString text = toQString(sjis);
    // One pass in place: QString::replace of CR LF by LF moves the rest of
    // the text once per 1,024 matches, which made loading a 50 MB text
    // spend a quarter of its time moving memory.
    QChar* out = text.data();
    // Reading and writing share one buffer. Each step reads at least one unit and writes exactly
    // one, so out never passes in: the four units of "a", CR, LF, "b" become three, and truncate
    // cuts off the rest.
    const QChar* in = out;
    const QChar* end = out + text.size();
    while (in < end) {
        const char16_t c = (in++)->unicode();
        if (c == u'\r') {
            if (in < end && in->unicode() == u'\n') ++in;
            *out++ = QChar(u'\n');
        } else {
            *out++ = c == 0x0B ? QChar(QChar::LineSeparator) : QChar(c);
        }
    }
    text.truncate(static_cast<qsizetype>(out - text.constData()));
    return text;
}

namespace {

// The bytes the converter gives each character of the basic plane that a
// CP932 code stands for (high byte first; below 0x100 one byte), 0 for the
// others: each code decoded, and its character encoded again, as the
// converter picks one code of those that stand for the same character.
const std::vector<std::uint16_t>& sjisOfUtf16() {
    // Built on the first call only; C++ makes other threads wait until it is complete.
    static const std::vector<std::uint16_t> table = [] {
        std::vector<std::uint16_t> codes(0x10000, 0);
        platform::Iconv decode("UTF-16LE", "CP932");
        platform::Iconv encode("CP932", "UTF-16LE");
        const auto add = [&](std::string_view sjis) {
            const std::string utf16 = decode.convert(sjis);
            if (!decode.lossless() || utf16.size() != 2) return;
            const char16_t u = static_cast<char16_t>(static_cast<unsigned char>(utf16[0]) |
                                                     static_cast<unsigned char>(utf16[1]) << 8);
            // ASCII is handled by encode without the table, and surrogates keep 0 so that they go
            // to the converter. A character already entered by an earlier code needs no second
            // look.
            if (u < 0x80 || QChar::isSurrogate(u) || codes[u] != 0) return;
            const std::string back = encode.convert(utf16);
            if (!encode.lossless() || back.empty() || back.size() > 2) return;
            codes[u] = back.size() == 1 ? static_cast<unsigned char>(back[0])
                                        : static_cast<std::uint16_t>(static_cast<unsigned char>(back[0]) << 8 |
                                                                     static_cast<unsigned char>(back[1]));
        };
        // Each byte from 0x80 up is tried alone and as the first of two; charLength tells which
        // pairs form one character.
        for (int b = 0x80; b <= 0xFF; ++b) {
            const char one = static_cast<char>(b);
            add(std::string_view(&one, 1));
            for (int t = 0x40; t <= 0xFC; ++t) {
                const char two[2] = {one, static_cast<char>(t)};
                if (platform::charLength(std::string_view(two, 2), 0) == 2) add(std::string_view(two, 2));
            }
        }
        return codes;
    }();
    return table;
}

}  // namespace

std::string SjisEncoder::encode(const QString& text) {
    const std::vector<std::uint16_t>& codes = sjisOfUtf16();
    std::string out;
    out.reserve(static_cast<std::size_t>(text.size()) * 2);
    for (QChar c : text) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            out += static_cast<char>(u);
        } else if (u == QChar::ParagraphSeparator) {
            out += '\r';
        } else if (u == QChar::LineSeparator) {
            out += '\x0b';
        } else if (const std::uint16_t code = codes[u]; code >= 0x100) {
            // The high byte goes first: U+3042 has code 0x82A0 and gives 0x82, 0xA0. A half-width
            // katakana such as U+FF71 has code 0xB1 and takes the one-byte branch below.
            out += static_cast<char>(code >> 8);
            out += static_cast<char>(code & 0xFF);
        } else if (code != 0) {
            out += static_cast<char>(code);
        } else {
            // Starts over with the whole text and drops what is in out, so the converter sees
            // surrogate pairs undivided.
            return encodeByConverter(text);
        }
    }
    return out;
}

std::string SjisEncoder::encodeByConverter(const QString& text) {
    auto bytesOf = [](const QString& t) {
        // Only a view of the string's own memory: the string must stay alive and unchanged until
        // the conversion is done.
        return std::string_view(reinterpret_cast<const char*>(t.utf16()), static_cast<std::size_t>(t.size()) * 2);
    };
    if (!text.contains(QChar::ParagraphSeparator) && !text.contains(QChar::LineSeparator))
        return m_toSjis.convert(bytesOf(text));
    // The same bytes for the separators as on the table path; the copy is made only for a text
    // that has some.
    QString mapped = text;
    mapped.replace(QChar::ParagraphSeparator, QChar(u'\r'));
    mapped.replace(QChar::LineSeparator, QChar(0x0B));
    return m_toSjis.convert(bytesOf(mapped));
}

void TextMarks::scan(const QString& text, int base, int from, int to) {
    const QChar* chars = text.constData();
    const int end = std::min(static_cast<int>(text.size()), to);
    for (int i = std::max(0, from); i < end; ++i) {
        // The low half is looked for in the whole text, not just up to `to`, so a pair that the
        // range cuts in two still counts at its high half.
        const char16_t c = chars[i].unicode();
        if (c == QChar::LineSeparator) softBreaks.push_back(base + i);
        else if (QChar::isHighSurrogate(c) && i + 1 < text.size() && chars[i + 1].isLowSurrogate())
            surrogates.push_back(base + i);
    }
}

namespace {

// Both ends of the old range are included, and the later marks move before the fresh ones go in,
// so fresh must already hold new positions, sorted. Marks {2, 5, 9} with from 4, oldEnd 6, delta 3
// and fresh {7} become {2, 7, 12}.
void spliceSorted(std::vector<int>& marks, int from, int oldEnd, int delta, const std::vector<int>& fresh) {
    auto first = std::lower_bound(marks.begin(), marks.end(), from);
    auto last = std::upper_bound(first, marks.end(), oldEnd);
    for (auto it = last; it != marks.end(); ++it) *it += delta;
    marks.insert(marks.erase(first, last), fresh.begin(), fresh.end());
}

}  // namespace

void TextMarks::splice(int from, int oldEnd, int delta, const TextMarks& fresh) {
    spliceSorted(surrogates, from, oldEnd, delta, fresh.surrogates);
    spliceSorted(softBreaks, from, oldEnd, delta, fresh.softBreaks);
}

// Walks from the start, because a byte in the middle does not tell whether it begins a character
// or ends one. With 0x41 0x82 0xA0 and max 2 the result is 1, as the second character would end at
// 3.
std::size_t cutAtChar(std::string_view sjis, std::size_t max) {
    std::size_t i = 0;
    while (i < sjis.size()) {
        std::size_t len = charLength(sjis, i);
        if (i + len > max) break;
        i += len;
    }
    return i;
}

}  // namespace platform::ui::rich_edit

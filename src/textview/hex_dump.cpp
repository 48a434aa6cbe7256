/*
 * Turns one page of a file into dump text. readPage limits the start to the file, reads the page's
 * bytes with any lookahead and passes them to appendLines, which writes each line as offset, bytes
 * and, unless bytesOnly, characters and code units. The last three writers get the whole data and
 * the line's first index, and take data.size() as the file's end. maxLineWidth sums the same field
 * widths for reserving and paging, so the width constants and the writers must change together.
 */
#include "textview/hex_dump.h"

#include "codecs/text/code_point_sjis.h"
#include "convert/char_convert.h"
#include "platform/file.h"
#include "textview/text_paging.h"

#include <algorithm>
#include <cstdio>

namespace textview::hexdump {

namespace {

constexpr char kHexDigits[] = "0123456789abcdef";
constexpr std::size_t kOffsetWidth = 12;  // 4 high digits, 6 low digits, 2 blanks
// Each byte takes three columns and one more blank follows the eighth: 16 * 3 + 1 = 49.
constexpr std::size_t kBytesWidth = kLineBytes * 3 + 1;
constexpr std::size_t kGapWidth = 5;
constexpr std::uint64_t kLowDigitsSpan = 1ULL << 24;
constexpr std::size_t kHighDigitsEvery = 32;  // lines
constexpr std::uint16_t kPastEndUnit = 0x25A0;

std::size_t characterColumns(const Layout& layout) { return layout.wide ? 32 : 16; }
std::size_t unitColumns(const Layout& layout) { return layout.wide ? 16 : 8; }

bool isLead(unsigned char c) { return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC); }
bool isTrail(unsigned char c) { return c >= 0x40 && c <= 0xFC && c != 0x7F; }
// A single byte that is a character of its own in Shift-JIS.
bool isSingleCharacter(unsigned char c) { return (c >= 0x20 && c < 0x7F) || (c >= 0xA1 && c <= 0xDF); }

void appendOffset(std::string& out, std::uint64_t offset, bool withHigh) {
    // The high part can outgrow its 4 columns: a 64-bit offset leaves up to 10 hexadecimal digits
    // there, so the text needs at most 18 bytes and a NUL of these 20.
    char field[kOffsetWidth + 8];
    const std::uint64_t high = offset >> 24;
    const int n = withHigh && high > 0
                      ? std::snprintf(field, sizeof field, "%4llx%6llx  ", static_cast<unsigned long long>(high),
                                      static_cast<unsigned long long>(offset % kLowDigitsSpan))
                      : std::snprintf(field, sizeof field, "    %6llx  ", static_cast<unsigned long long>(offset % kLowDigitsSpan));
    out.append(field, static_cast<std::size_t>(n));
}

void appendBytes(std::string& out, std::string_view data, std::size_t at) {
    for (std::size_t i = 0; i < kLineBytes; ++i) {
        if (at + i < data.size()) {
            const unsigned char c = static_cast<unsigned char>(data[at + i]);
            out.push_back(kHexDigits[c >> 4]);
            out.push_back(kHexDigits[c & 15]);
        } else {
            // Two stars take the width of a missing byte's digits, so the columns to the right
            // stay aligned on the last line.
            out.append("**");
        }
        out.push_back(' ');
        if (i == 7) out.push_back(' ');
    }
}

// Every branch writes one output byte per column, a double-byte pair filling two. A lead byte in
// the last column has no room for its trail and becomes "."; in the narrow layout that trail is
// then judged afresh at the start of the next line.
void appendCharacters(std::string& out, std::string_view data, std::size_t at, const Layout& layout) {
    const std::size_t columns = characterColumns(layout);
    for (std::size_t k = 0; k < columns; ++k) {
        const std::size_t pos = at + k;
        if (pos >= data.size()) {
            out.push_back('*');
            continue;
        }
        const unsigned char c = static_cast<unsigned char>(data[pos]);
        if (layout.singleByte && c > 0x7F) {
            const unsigned char folded = convert::FoldWesternChar(c);
            out.push_back(folded > 0x7F ? ' ' : static_cast<char>(folded));
        } else if (!layout.singleByte && isLead(c) && k + 1 < columns && pos + 1 < data.size() &&
                   isTrail(static_cast<unsigned char>(data[pos + 1]))) {
            out.push_back(static_cast<char>(c));
            out.push_back(data[pos + 1]);
            ++k;
        } else {
            out.push_back(isSingleCharacter(c) ? static_cast<char>(c) : '.');
        }
    }
}

// Gathers the line's units first and converts them in one call. The Shift-JIS length depends on
// the characters, one byte for ASCII and two for a kanji, so this column's width varies; it comes
// last, where nothing needs aligning after it.
void appendUnits(std::string& out, std::string_view data, std::size_t at, const Layout& layout) {
    std::uint16_t units[16];
    const std::size_t count = unitColumns(layout);
    for (std::size_t u = 0; u < count; ++u) {
        const std::size_t pos = at + 2 * u;
        // A lone last byte makes no pair: with 5 bytes of data the unit at index 4 counts as past
        // the end.
        if (pos + 1 >= data.size()) {
            units[u] = kPastEndUnit;
            continue;
        }
        // The bytes 42 30 give 0x3042; the unsigned casts keep a byte of 0x80 or more from
        // sign-extending over the other half.
        const auto unit = static_cast<std::uint16_t>(static_cast<unsigned char>(data[pos]) |
                                                     static_cast<unsigned char>(data[pos + 1]) << 8);
        units[u] = unit == 0 ? ' ' : unit;
    }
    char sjis[32];
    const int n = codecs::text::wideToAnsi(units, static_cast<int>(count), sjis, sizeof sjis);
    for (int i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(sjis[i]);
        const bool blank = c < 0x20 || (layout.singleByte && (c > 0x7F || c == '?'));
        out.push_back(blank ? ' ' : static_cast<char>(c));
    }
}

}  // namespace

// A narrow line comes to 12 + 49 + 2 + 5 + 16 + 5 + 16 = 105 bytes, a wide one to 137.
std::size_t maxLineWidth(const Layout& layout) {
    std::size_t width = kOffsetWidth + kBytesWidth + 2;
    // A code unit is at most two bytes of Shift-JIS.
    if (!layout.bytesOnly) width += kGapWidth + characterColumns(layout) + kGapWidth + 2 * unitColumns(layout);
    return width;
}

// A limit of 1000 gives 9 narrow lines of 105 bytes; a limit below one line still gives 1, whose
// text may then exceed it.
std::size_t linesWithin(std::size_t limit, const Layout& layout) { return std::max<std::size_t>(limit / maxLineWidth(layout), 1); }

void appendLines(std::string& out, std::string_view data, std::size_t count, std::uint64_t start, const Layout& layout) {
    count = std::min(count, data.size());
    out.reserve(out.size() + (count + kLineBytes - 1) / kLineBytes * maxLineWidth(layout));
    for (std::size_t at = 0, line = 0; at < count; at += kLineBytes, ++line) {
        appendOffset(out, start + at, line % kHighDigitsEvery == 0);
        appendBytes(out, data, at);
        if (!layout.bytesOnly) {
            out.append(kGapWidth, ' ');
            appendCharacters(out, data, at, layout);
            out.append(kGapWidth, ' ');
            appendUnits(out, data, at, layout);
        }
        out.append("\r\n");
    }
}

bool readPage(platform::File& file, std::int64_t length, std::int64_t start, std::size_t lines, const Layout& layout, Page& page) {
    page = Page{};
    start = std::clamp<std::int64_t>(start, 0, std::max<std::int64_t>(length, 0));
    // Set ahead of the early returns, so an empty page and a failed read both leave start equal to
    // end and no text.
    page.start = page.end = static_cast<std::uint64_t>(start);
    const std::int64_t left = length - start;
    if (left <= 0) return true;
    const std::int64_t count = std::min<std::int64_t>(left, static_cast<std::int64_t>(lines * kLineBytes));
    // The wide character column reads a line's 32 bytes: 16 past the page.
    const std::int64_t ahead = layout.wide && !layout.bytesOnly ? static_cast<std::int64_t>(kLineBytes) : 0;
    std::string data;
    // With length 100, start 64 and 2 wide lines, left is 36 and count 32, so the read asks for 36
    // bytes, not 48. Two lines show, page.end becomes 96, and the 4 extra bytes appear only in the
    // second line's character and code unit columns.
    if (paging::readAt(file, start, data, std::min(left, count + ahead)) < 0) return false;
    const std::size_t shown = std::min(static_cast<std::size_t>(count), data.size());
    appendLines(page.text, data, shown, page.start, layout);
    page.end = page.start + shown;
    return true;
}

}  // namespace textview::hexdump

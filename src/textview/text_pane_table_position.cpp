// The status texts of the table view: the record and column of the
// position pane, the shown range in the ruler pane and the captions in the message pane.
#include "textview/column_geometry.h"
#include "textview/text_pane_table.h"

#include <algorithm>
#include <cstdio>

namespace textview::table {

namespace {

// Builds the short texts that tell the user where in the table they are. The functions hold no
// state: each turns the numbers or the line passed in into a new string. Counters that start at 0,
// such as rec_top and col_first, are raised by one for display, while positionText expects a
// column that already counts from 1.
constexpr int kLettersOne = 26;
constexpr int kLettersTwo = 676;
constexpr std::size_t kCaptionMax = 40;
constexpr std::size_t kTitlePrefixMax = 20;

template <typename... Args>
std::string format(const char* pattern, Args... args) {
    char buf[96];
    const int n = std::snprintf(buf, sizeof buf, pattern, args...);
    // snprintf returns the length it wanted, or a negative value on failure, so the clamp keeps
    // the string within what buf holds.
    return std::string(buf, static_cast<std::size_t>(std::clamp(n, 0, static_cast<int>(sizeof buf) - 1)));
}

// The result runs on to the end of the line, not of the field, so the caller has to find where to
// stop. A missing field gives an empty view.
std::string_view fieldOf(std::string_view line, int field) {
    std::size_t start = 0;
    for (int f = 0; f < field; ++f) {
        const std::size_t sep = line.find(kSeparator, start);
        if (sep == std::string_view::npos) return {};
        start = sep + 1;
    }
    return line.substr(start);
}

}  // namespace

std::string positionText(int record, int column) {
    if (column < kLettersOne + 1) return format("%4i/%2i (%c)", record, column, static_cast<char>('A' + column - 1));
    // Column 27 becomes AA and 676 becomes YZ; from 677 on the number stands alone.
    if (column < kLettersTwo + 1)
        return format("%4i/%2i (%c%c)", record, column, static_cast<char>('A' + (column - 1) / kLettersOne - 1),
                      static_cast<char>('A' + (column - 1) % kLettersOne));
    return format("%4i/%3i", record, column);
}

std::string tableStatusText(const TableStatus& s) {
    const int end = s.rec_end != 0 ? s.rec_end : s.rec_last + 1;
    const bool grid = s.style == kGridStyle;
    int upper = grid ? end + (s.rec_top == 1 ? 0 : s.rec_top) : s.page_lines + s.rec_top;
    // rec_last counts from 0: with rec_top 100, 50 page lines and rec_last 119, the limit of 150
    // drops to 120 and the text reads "101-120".
    upper = std::min(upper, s.rec_last + 1);
    std::string text = format("%d-%d", s.rec_top + 1, upper);
    const bool more = grid ? upper < s.rec_last : s.shown_len < s.text_copy_len;
    text += more ? format(" (%d)", s.rec_last + 1) : std::string(" ");
    if (s.file_over) text += ":file over";
    if (s.view_vrule != 1) {
        text += format(" : 1-%d", s.col_count);
    } else if (grid) {
        text += format(" / 1-%d", s.col_count);
    } else if (s.col_last - s.col_first > s.screen_lines - 1) {
        // The same window that RowWriter shows: col_first 8, col_last 40 and 20 screen_lines give
        // "9-28", followed by the column count.
        text += format(" / %d-%d", s.col_first + 1, s.col_first + s.screen_lines) + format(" (%d)", s.col_count);
    } else {
        text += format(" / %d-%d", s.col_first + 1, s.col_last + 1) + " ";
    }
    if (s.cut_note == 1) text += "  (cut \"\")";
    const unsigned points = static_cast<unsigned>(s.tenths / 10);
    const unsigned tenth = static_cast<unsigned>(s.tenths % 10);
    // Tenths of 105 print as 10.5; a whole size gets two spaces in place of the fraction to keep
    // the width.
    text += tenth != 0 ? format("\t\tpt%3u.%u", points, tenth) : format("\t\tpt%3u  ", points);
    return text;
}

std::string fieldCaption(std::string_view line, int field) {
    std::string_view text = fieldOf(line, field);
    std::size_t n = 0;
    while (n < text.size() && n < kCaptionMax) {
        const unsigned char c = static_cast<unsigned char>(text[n]);
        if (c == '^' || c < 0x20) break;
        const std::size_t size = isLeadByte(c) && n + 1 < text.size() ? 2 : 1;
        // A two-byte character that would cross the 40-byte limit is left out whole.
        if (n + size > kCaptionMax) break;
        n += size;
    }
    text = text.substr(0, n);
    const bool sheetHeader = text.substr(0, 4) == "!#XL";
    if (sheetHeader || text.substr(0, 2) == "XL") {
        const std::size_t mark = text.substr(0, kTitlePrefixMax).find_first_of(":_");
        // "XL12:Total" becomes "Total". Without a mark in the first 20 bytes a fixed prefix goes,
        // and the min below covers a shorter text.
        const std::size_t skip = mark != std::string_view::npos ? mark + 1 : (sheetHeader ? 7 : 5);
        text = text.substr(std::min(skip, text.size()));
    }
    return std::string(text);
}

}  // namespace textview::table

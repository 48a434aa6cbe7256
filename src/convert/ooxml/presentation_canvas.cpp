/*
 * Draws slides as text onto one byte grid whose rows are 130 blanks and a line end. For each slide
 * beginSlide writes the page rule, drawShape and drawTable place text by row and column, and
 * endSlide moves the base row on by what was used; close() then ends the text with a rule and cuts
 * off the rest. All writing goes through put(), which guards the line ends and records the deepest
 * row. Text is Shift-JIS, so two-byte characters are written as pairs.
 */
#include "convert/ooxml/presentation_canvas.h"

#include "convert/char_convert.h"

#include <algorithm>
#include <cstdio>

namespace convert::ooxml {

namespace {

// Together with the CR and LF this has to equal kRowBytes, the step by which offset() finds a row.
constexpr int kRowColumns = 130;
constexpr int kPageBytesPerSlide = 8768;
constexpr int kSpareBytes = 1000;
constexpr int kLeastSlideRows = 30;
constexpr int kRuleLength = 100;
// A table cell wraps before these columns.
constexpr int kTableRightColumn = 128;
constexpr int kTabColumns = 8;

// Gives 0 past the end, so the table code can look one or two bytes ahead without a bounds test.
unsigned char byteOf(std::string_view s, std::size_t i) { return i < s.size() ? static_cast<unsigned char>(s[i]) : 0; }

// The start column of a shape's line of `length` bytes, aligned in its box.
// A right-aligned line ends at the line's end, one column before the box's
// last: set at the box's edge its last byte would wrap to the next row.
int lineStart(const ShapeBox& box, int length) {
    int start = box.column;
    // In a box at column 10 of width 40, a line of 20 bytes starts at 20 when centred and at 29
    // when right-aligned. A longer line, or a box of width 6 or less, starts at the box's column.
    if (length < box.width && box.width > 6) {
        if (box.letter == 'c') start += (box.width - length) / 2;
        else if (box.letter == 'R') start += box.width - length - 1;
    }
    return std::min(start, kRowBytes);
}

}  // namespace

SlideCanvas::SlideCanvas(int slides) {
    // One page more than there are slides, plus the spare bytes: one slide gives 18536 bytes,
    // which is 140 whole rows of 132.
    const std::size_t rows = static_cast<std::size_t>(kPageBytesPerSlide * (slides + 1) + kSpareBytes) / kRowBytes;
    m_bytes.reserve(rows * kRowBytes + 1);
    for (std::size_t r = 0; r < rows; ++r) m_bytes.append(kRowColumns, ' ').append("\r\n");
}

long long SlideCanvas::offset(int row, int column) const {
    if (row < 0 || row >= kSlideRows || column < 0 || column >= kRowBytes) return -1;
    return static_cast<long long>(m_globalRow + row) * kRowBytes + column;
}

char SlideCanvas::at(int row, int column) const {
    const long long at = offset(row, column);
    return at >= 0 && at < static_cast<long long>(m_bytes.size()) ? m_bytes[static_cast<std::size_t>(at)] : 0;
}

// False means only that the grid has run out, and the drawing stops there. A position outside the
// slide or on a line end is skipped with true, so the rest of the text goes on.
bool SlideCanvas::put(int row, int column, char byte) {
    const long long at = offset(row, column);
    if (at < 0) return true;
    if (at >= static_cast<long long>(m_bytes.size())) {
        m_full = true;
        return false;
    }
    char& cell = m_bytes[static_cast<std::size_t>(at)];
    if (cell == '\r' || cell == '\n') return true;
    cell = byte;
    noteRow(row);
    return true;
}

void SlideCanvas::noteRow(int row) { m_deepest = std::max(m_deepest, row); }

// The rule is 45 + 5 + 2 + 48 = 100 characters for numbers up to 99, as long as the closing rule.
void SlideCanvas::beginSlide(int number) {
    m_deepest = kLeastSlideRows;
    m_extraLines = 0;
    char rule[128];
    std::snprintf(rule, sizeof rule, "%s%s%2d%s", std::string(45, '=').c_str(), "page ", number, std::string(48, '=').c_str());
    for (int k = 0; rule[k] != 0 && put(0, k, rule[k]); ++k) {}
}

void SlideCanvas::endSlide() {
    // A slide takes no more rows than its page and a table's overflow can
    // fill; the pages' bytes bound the closing row anyway.
    m_globalRow += std::max(m_deepest, kLeastSlideRows) + m_extraLines;
    m_extraLines = 0;
}

// The closing rule covers the first 100 bytes of the row after the last slide, and the text ends
// with that row's line end.
int SlideCanvas::close() {
    const int lastRow = static_cast<int>(m_bytes.size() / kRowBytes) - 1;
    const int row = std::min(m_globalRow, lastRow);
    const std::size_t from = static_cast<std::size_t>(row) * kRowBytes;
    m_bytes.replace(from, kRuleLength, kRuleLength, '=');
    m_bytes.resize(from + kRowBytes);
    return static_cast<int>(m_bytes.size());
}

// Each line of `text` starts with a byte holding its length plus kLengthBias, which is read for
// the alignment and not drawn. A centred box also centres its lines vertically: 4 lines in a
// height of 10 start 3 rows down.
void SlideCanvas::drawShape(const ShapeBox& box, std::string_view text, int lines) {
    ShapeBox b = box;
    b.column = std::max(b.column, 0);
    int row = std::max(b.row, 0);
    if (b.letter == 'c' && lines < b.height) row += (b.height - lines) / 2;
    // A box at column 10 of width 40 gives 48, the last column a character may start in before the
    // text wraps.
    const int lineEnd = std::min(b.column + b.width - (b.width > 5 ? 2 : 0), kRowBytes);
    // Starts one column later when the byte to the left is a lead byte, so as not to overwrite the
    // second half of a character already there. It reads the current `row`, so a new line has to
    // step the row first.
    auto startOf = [&](std::size_t lengthAt) {
        const int start = lineStart(b, static_cast<int>(byteOf(text, lengthAt)) - kLengthBias);
        return start > 0 && IsSjisLeadByte(static_cast<unsigned char>(at(row, start - 1))) ? start + 1 : start;
    };
    int column = startOf(0);
    for (std::size_t i = 1; i < text.size() && row < kSlideRows;) {
        const char c = text[i++];
        if (c == '\n') {
            ++row;
            column = startOf(i++);
            continue;
        }
        if (c == '\t') {
            // Tab stops count from the box's column: in a box at 10, a tab at column 13 blanks
            // columns 13 to 17 and goes on at 18.
            const int next = b.column + ((column - b.column) / kTabColumns + 1) * kTabColumns;
            for (; column < next && column < kRowBytes; ++column)
                if (!put(row, column, ' ')) return;
            continue;
        }
        if (!put(row, column++, c)) return;
        // The second byte is taken at once, before the wrap test, so a character is not split
        // between rows.
        if (IsSjisLeadByte(static_cast<unsigned char>(c)) && i < text.size() && !put(row, column++, text[i++])) return;
        if (column > lineEnd) {
            ++row;
            column = b.column;
        }
    }
}

// kCellEnd moves to the next cell's start column and '\n' to the next table row. `line` counts the
// wrapped lines of the current cell, `extra` the most of any cell in the row.
void SlideCanvas::drawTable(std::string_view text, int row, const std::array<int, kMaxTableColumns>& columns) {
    auto columnAt = [&](int index) { return index < kMaxTableColumns ? columns[static_cast<std::size_t>(index)] : kTableRightColumn; };
    int index = 0;
    int line = 0;
    int extra = 0;
    int column = columnAt(0);
    char previous = '\n';
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == kCellEnd) {
            ++index;
            line = 0;
            column = std::min(columnAt(index), kTableRightColumn);
        } else if (c == '\n') {
            // Steps over the wrapped lines of the tallest cell: with `extra` at 2 the next table
            // row starts 3 rows down.
            row += 1 + extra;
            index = line = extra = 0;
            column = columnAt(0);
        } else {
            const bool lineBreak = c == kCellLineBreak;
            // A cell stops short of its neighbour: if the next one starts at 40, a character due
            // at column 38 or later comes here. A line break wraps as well, except as the first
            // thing in a table row.
            if (column > columnAt(index + 1) - 3 || (lineBreak && previous != '\n') || column > kTableRightColumn) {
                std::size_t end = i;
                while (end < text.size() && text[end] != kCellEnd && text[end] != '\r' && text[end] != '\n' && text[end] != 0) ++end;
                const bool endsAtCell = byteOf(text, end) == kCellEnd;
                const bool nextEmpty = endsAtCell && byteOf(text, end + 1) == kCellEnd;
                const bool endsRow = !endsAtCell || byteOf(text, end + 1) == '\n' || byteOf(text, end + 2) == '\n';
                // Text may run on past its cell in two cases: over an empty next cell, up to three
                // columns before the one after it, or in a row's last cell among the first five,
                // up to the table's right edge.
                const bool fits = (nextEmpty && column < columnAt(index + 2) - 3 && column < kTableRightColumn - 1 && !lineBreak) ||
                                  (index <= 4 && endsRow && !lineBreak && column <= kTableRightColumn);
                if (!fits) {
                    ++line;
                    extra = std::max(extra, line);
                    column = columnAt(index);
                }
            }
            if (!lineBreak) {
                if (!put(row + line, column++, c)) return;
                if (IsSjisLeadByte(static_cast<unsigned char>(c)) && i + 1 < text.size() && !put(row + line, column++, text[++i])) return;
            }
        }
        previous = c;
    }
    // Not zero only when the text ends without a '\n', as a newline has already added its row's
    // wrapped lines to `row`; endSlide adds the remainder.
    m_extraLines = extra;
    if (m_deepest > kLeastSlideRows) ++m_deepest;
}

}  // namespace convert::ooxml

// The column widths of a table text: every row from the header row on is
// measured field by field, and the widths of the rows that look like
// table rows become the columns' widths.
#include "textview/text_pane_table.h"

#include <algorithm>

namespace textview::table {

namespace {

// Measures a table text in one pass and returns column offsets, the column count, the last
// record's index and the length without the final line end. Each measured row first fills a
// scratch list of widths, and only a row that passes qualifies() is merged into the running
// maxima, so titles and notes do not stretch columns. Marker lines are left out, and an end marker
// stops the measuring while records are still counted to the end. The maxima are summed into
// offsets last.
constexpr int kLeastWidth = 2;
constexpr int kColumnGap = 2;
constexpr int kCellWidthBudget = 14000;
constexpr int kCellWidthMax = 5000;
constexpr int kCountingLines = 10;
constexpr int kFewColumns = 3;

bool isMarker(std::string_view line) {
    return startsWith(line, "~") || startsWith(line, "!*") || startsWith(line, "!#") || startsWith(line, "!^") ||
           startsWith(line, "XL");
}

bool endsMeasuring(std::string_view line) { return startsWith(line, "!$") || startsWith(line, "!%"); }

// A row qualifies when its fields mostly run into printable neighbours.
bool qualifies(int fields, int printableNext, int colCount) {
    // d is the fields followed by a printable byte minus the others. Five fields with 2 such
    // neighbours give 2 - 3 = -1 and pass; four fields with none give -4 and fail. A line of a
    // single field gives -1 and never passes.
    const int d = printableNext - (fields - printableNext);
    return ((fields > 2 || fields > colCount - 4) && (d >= 0 || (d > -4 && fields > 2))) || printableNext > 3 ||
           (colCount >= 1 && colCount <= 4 && d > 0);
}

// The offset where the text's final line end starts: a line end followed
// by nothing but separators (at most two of them unless the table has up
// to three columns); npos when there is none.
std::size_t finalLineEnd(std::string_view text, int colCount) {
    std::size_t end = text.size();
    while (end > 0 && text[end - 1] == kSeparator && (colCount <= kFewColumns || text.size() - end < 2)) --end;
    if (end == 0 || !isLineEnd(text[end - 1])) return std::string_view::npos;
    std::size_t start = end - 1;
    // CR LF goes as one line end, so the cut never leaves a lone CR behind.
    if (text[start] == '\n' && start > 0 && text[start - 1] == '\r') --start;
    return start;
}

}  // namespace

ColumnMeasure ComputeColumnWidths(std::string_view text, int headerLine, int style, int tblSize, int colLimit) {
    ColumnMeasure m;
    // A tblSize of 7 allows 14000 / 10 = 1400 per cell. A negative size counts as 0, which keeps
    // the divisor at 3 or more.
    const int cellMax = std::min(kCellWidthBudget / (std::max(tblSize, 0) + 3), kCellWidthMax);
    const int lastColumn = std::clamp(colLimit, 0, kMaxColumns - 1);
    std::vector<int> widest(kMaxColumns, kLeastWidth);
    std::vector<int> current(kMaxColumns, kLeastWidth);
    const bool grid = style == kGridStyle;
    bool stopped = false;
    int measuredLines = 0;
    int line = 0;
    for (std::size_t pos = 0; pos < text.size(); ++line) {
        const std::size_t next = nextLineStart(text, pos);
        std::size_t end = pos;
        while (end < next && !isLineEnd(text[end])) ++end;
        const std::string_view row = text.substr(pos, end - pos);
        if (end < next) ++m.rec_last;
        stopped = stopped || endsMeasuring(row);
        pos = next;
        if (stopped || isMarker(row) || line < headerLine - 1) continue;
        int column = 0;
        int printableNext = 0;
        int width = 0;
        int widthAtCaret = 0;
        std::size_t fieldStart = 0;
        // The index runs one past the last byte so that the row's last field is closed by the same
        // branch as the others.
        for (std::size_t i = 0; i <= row.size(); ++i) {
            if (i == row.size() || row[i] == kSeparator) {
                const std::string_view field = row.substr(fieldStart, i - fieldStart);
                if (grid && field.size() >= 2 && field.front() == '"' && field.back() == '"') width = std::max(width - 2, 0);
                if (column <= lastColumn) current[static_cast<std::size_t>(column)] = width;
                if (i < row.size() && i + 1 < row.size() && static_cast<unsigned char>(row[i + 1]) > ' ') ++printableNext;
                // Rows that later fail qualifies() count here too, but after ten measured lines a
                // wider row no longer raises the column count.
                if (measuredLines < kCountingLines) m.col_count = std::max(m.col_count, column + 1);
                if (i == row.size()) break;
                ++column;
                width = 0;
                widthAtCaret = 0;
                fieldStart = i + 1;
                continue;
            }
            const unsigned char c = static_cast<unsigned char>(row[i]);
            if (c == 0x05) continue;
            // In the grid, text from a caret on is taken back when a second caret stands before a
            // control byte, the separator included: "ab^cd^" at a field's end measures 2, not 6.
            if (grid && c == '^') {
                if (i + 1 < row.size() && static_cast<unsigned char>(row[i + 1]) < 0x20) {
                    width = std::max(widthAtCaret, 0);
                    continue;
                }
                widthAtCaret = width;
            }
            width = std::min(width + 1, cellMax);
        }
        const int fields = column + 1;
        if (qualifies(fields, printableNext, m.col_count)) {
            // Entries past this row's fields still hold widths of earlier rows, so the merge must
            // stop at fields.
            for (int k = 0; k < fields && k <= lastColumn; ++k)
                widest[static_cast<std::size_t>(k)] = std::max(widest[static_cast<std::size_t>(k)], current[static_cast<std::size_t>(k)]);
        }
        ++measuredLines;
    }
    m.col_count = std::min(m.col_count, kMaxColumns);
    m.length = text.size();
    const std::size_t cut = finalLineEnd(text, m.col_count);
    if (cut != std::string_view::npos) {
        m.length = cut;
        // Two records that both end in a line end were counted as 2; without the final one the
        // value is 1, the last record's index from 0.
        if (m.rec_last > 0) --m.rec_last;
    }
    // Widths 10 and 5 put the second column 12 and the third 19 past the first.
    for (int i = 0; i + 1 < kMaxColumns; ++i)
        m.col_offset[static_cast<std::size_t>(i) + 1] =
            m.col_offset[static_cast<std::size_t>(i)] + widest[static_cast<std::size_t>(i)] + kColumnGap;
    return m;
}

}  // namespace textview::table

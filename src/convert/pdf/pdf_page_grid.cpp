/*
 * Pages are drawn cell by cell into byte planes, and the finished rows are turned into lines of
 * text at the end. A plane keeps one column's cells for all rows side by side, so emptying a band
 * of rows takes one memset per column. Clearing comes before drawing, since it wipes whatever the
 * rows held.
 */
#include "convert/pdf/pdf_page_grid.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <vector>

namespace convert::pdf {
namespace {

constexpr int kSeparatorEnd = 130;  // dashes run up to column 129
constexpr int kLastTextColumn = 510;
// The text is written a block of rows at a time, each block turned from
// the column planes into lines first: reading the planes across, one row
// at a time, would touch a cache line per cell.
constexpr int kBlockRows = 64;

}  // namespace

void PdfPageGrid::clearRows(int first, int end) {
    first = std::max(first, 0);
    end = std::min(end, m_rows);
    if (first >= end) return;
    const std::size_t count = static_cast<std::size_t>(end - first);
    std::memset(m_cells.textPlanes.data() + offset(0, first), 0, count);
    for (int col = 1; col < std::min(kGridColumns, m_cells.planeCount); ++col)
        std::memset(m_cells.textPlanes.data() + offset(col, first), kCellEmpty, count);
}

void PdfPageGrid::writeSeparator(int row, int page) {
    // Clearing first also removes old cells right of the dashes. The label then overwrites dashes
    // from column 3 on: page 2 gives P02 in columns 3 to 5.
    clearRows(row, row + 1);
    for (int col = 1; col < kSeparatorEnd; ++col) put(col, row, '-');
    const std::string number = (page < 10 ? "0" : "") + std::to_string(page);
    put(3, row, 'P');
    for (std::size_t i = 0; i < number.size(); ++i) put(4 + static_cast<int>(i), row, static_cast<std::uint8_t>(number[i]));
}

void PdfPageGrid::writeLine(int row, std::string_view text) {
    for (std::size_t i = 0; i < text.size() && i <= kLastTextColumn; ++i)
        put(static_cast<int>(i), row, static_cast<std::uint8_t>(text[i]));
}

void PdfWriteGridText(Conversion& c, int maxRow, int limit) {
    CellStore& cells = c.cells;
    const int columns = std::min({kLastTextColumn + 1, cells.planeCount});
    const int lastRow = std::min({maxRow, cells.n_tbl - 3, cells.planeSize - 1});
    // One byte of the buffer stays free for the closing 0.
    limit = std::min(limit, static_cast<int>(c.out.cap) - 1);
    std::vector<std::array<std::uint8_t, kGridColumns>> lines(kBlockRows);
    std::array<int, kBlockRows> last{};
    for (int first = 0; first <= lastRow && c.out_pos() < limit; first += kBlockRows) {
        const int count = std::min(kBlockRows, lastRow + 1 - first);
        last.fill(0);
        for (int col = 0; col < columns; ++col) {
            const std::uint8_t* plane = cells.cell_text(col) + first;
            for (int r = 0; r < count; ++r) {
                lines[static_cast<std::size_t>(r)][static_cast<std::size_t>(col)] = plane[r];
                // Columns come in rising order, so the last hit wins. A row with only a mark in
                // column 0 keeps 0 and is skipped below.
                if (plane[r] > kCellEmpty) last[static_cast<std::size_t>(r)] = col;
            }
        }
        for (int r = 0; r < count; ++r) {
            const int end = last[static_cast<std::size_t>(r)];
            if (end == 0) continue;
            const std::uint8_t* line = lines[static_cast<std::size_t>(r)].data();
            // The cell after the last one comes out as a blank: text in columns 1 and 2 gives a
            // blank, the two characters, a blank. With end at 510, column 511 is supplied as
            // empty.
            for (int col = 0; col <= end + 1 && c.out_pos() < limit; ++col) {
                const std::uint8_t b = col < columns ? line[col] : kCellEmpty;
                c.out.buf[c.out.pos++] = static_cast<char>(b <= kCellEmpty ? ' ' : b);
            }
            for (const char b : {'\r', '\n'})
                if (c.out_pos() < limit) c.out.buf[c.out.pos++] = b;
        }
    }
    if (c.out.pos < c.out.cap) c.out.buf[c.out.pos] = 0;
}

}  // namespace convert::pdf

#pragma once
// The page grid of a PDF's text rendering, over the cell store's byte
// planes: plane c is grid column c (0..511) and byte r of a plane is grid
// row r. Each page owns a band of 300 rows from its base row; the row
// after a band's first holds the page separator (" --P02---..."). A cell
// holds a byte to show, 7 when empty; column 0 starts as 0 and is left to
// row marks ('*' before an image label). At the end the used rows become
// the text, one line each, empty rows left out.
//
// Rows are prepared a page ahead (pdf_walk.h), so the grid costs only the
// rows the pages reach. Writes outside the planes are dropped.

#include "convert/conversion.h"

#include <cstdint>

namespace convert::pdf {

inline constexpr int kGridColumns = 512;
inline constexpr int kRowsPerPage = 300;
inline constexpr std::uint8_t kCellEmpty = 7;
// A position in 1/100 point falls in column X / 64 / 7 (a cell is 4.48
// points wide) and in the row Y / 700 from the band's end (7 points).
inline constexpr int kCellWidth = 64;
inline constexpr int kColumnDivisor = 7;
inline constexpr int kRowHeight = 700;

class PdfPageGrid {
public:
    explicit PdfPageGrid(Conversion& c) : m_cells(c.cells), m_rows(c.cells.planeSize) {}

    // The last row text may use: n_tbl - 3.
    int lastRow() const { return m_cells.n_tbl - 3; }
    std::uint8_t at(int col, int row) const {
        return inside(col, row) ? m_cells.textPlanes.data()[offset(col, row)] : kCellEmpty;
    }
    void put(int col, int row, std::uint8_t b) {
        if (inside(col, row)) m_cells.textPlanes.data()[offset(col, row)] = b;
    }
    // A cell that holds a character: neither empty, a blank nor 0.
    bool taken(int col, int row) const {
        const std::uint8_t b = at(col, row);
        return b != kCellEmpty && b != ' ' && b != 0;
    }
    // An empty cell: 7, or 0 in a row no page prepared (text may run
    // past its page's band).
    bool empty(int col, int row) const {
        const std::uint8_t b = at(col, row);
        return b == kCellEmpty || b == 0;
    }

    // Rows [first, end) become empty: column 0 holds 0, the others 7.
    void clearRows(int first, int end);
    // Row `row` becomes the separator before page `page`.
    void writeSeparator(int row, int page);
    // A line of text from column 0 on, on an empty row.
    void writeLine(int row, std::string_view text);

private:
    bool inside(int col, int row) const {
        return col >= 0 && col < kGridColumns && col < m_cells.planeCount && row >= 0 && row < m_rows;
    }
    std::size_t offset(int col, int row) const {
        return static_cast<std::size_t>(col) * static_cast<std::size_t>(m_rows) + static_cast<std::size_t>(row);
    }

    CellStore& m_cells;
    int m_rows;
};

// The text of rows 0 .. maxRow (at most n_tbl - 3) at out_pos: each row
// whose last non-empty cell (columns 510 down to 1; 0 counts as empty) is
// found is written up to one cell past it, cells at or below 7 as
// blanks, then CR LF. No byte is written at or past `limit`.
void PdfWriteGridText(Conversion& c, int maxRow, int limit);

}  // namespace convert::pdf

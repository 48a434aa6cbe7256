// Half-width characters beside vertical text. A vertical font's two-byte
// characters run down a column pair; digits and Latin letters set in
// the text in a horizontal font belong in that column pair too, two to a
// row, on the rows just below its last character, wherever the drawing
// put them. The far-move mark says which half of the row comes next: 3
// (after a two-byte character) and 5 the left cell of a new row, 1 the
// right cell beside the last one; 9 (a far move) starts afresh one row
// up from where the character was drawn.

#include "convert/pdf/pdf_placement.h"

#include <algorithm>
#include <cstdlib>

namespace convert::pdf {
namespace {

constexpr int kBesideRows = 30;   // rows walked up to find the vertical column's end
constexpr int kBesideReach = 5;   // half-width text further away leaves the vertical column

}  // namespace

// A two-byte character of a vertical font or of turned text is the
// column the next half-width characters join; in a hex string, turned
// text's column is taken one less.
void PdfPlacement::rememberBesideColumn(int col) {
    if (vertical()) m_t.besideCol = col;
    else if (m_t.turned) m_t.besideCol = m_literal ? col : std::max(col - 1, 0);
    m_t.besideVertical = vertical();
}

// In a literal string, turned half-width text keeps to the column pair
// (the line start's when no two-byte character set it), the side taken
// from its own column; upright half-width text far from it ends the
// vertical column.
void PdfPlacement::alignBesideVertical(NarrowPath path) {
    if (m_t.turned) {
        const int base = m_t.besideCol <= 1 ? m_t.lineStartCol
                                            : m_t.besideCol + (path == NarrowPath::byte ? 2 : 0);
        m_t.col = (base & ~1) | (m_t.col & 1);
    } else if (std::abs(m_t.col - m_t.besideCol) > kBesideReach) {
        m_t.farMove = 9;
        m_t.besideVertical = false;
    }
}

// The row below the last of up to 30 rows above `row` whose cells at
// `col` and `col + 1` are both empty (the page's first row ends the walk
// too); with `onStop`, the stop row itself when only `col` holds
// something there.
int PdfPlacement::besideRow(int col, int row, bool onStop) const {
    int stop = row - 1;
    while (stop > row - kBesideRows && stop > m_t.pageBase && m_grid.empty(col, stop) && m_grid.empty(col + 1, stop))
        --stop;
    if (onStop && !m_grid.empty(col, stop) && m_grid.empty(col + 1, stop)) return stop;
    return stop + 1;
}

// The character just written at (col, row) moves beside the vertical
// text; the rows it moved up become the correction.
void PdfPlacement::placeBesideVertical(std::uint8_t b, int col, NarrowPath path) {
    const int row = m_t.row;
    int& m = m_t.besideCol;
    m_grid.put(col, row, kCellEmpty);
    int toCol = col, toRow = row - 1;
    if (m_t.farMove == 5 && path == NarrowPath::hex) {
        toRow = besideRow(col, row, false);
        m_t.farMove = 1;
    } else if (m_t.farMove == 3 || m_t.farMove == 5) {
        if (m == 0) m = col;
        m_t.col = m + 1;
        toCol = m;
        toRow = besideRow(m, row, false);
        m_t.farMove = 1;
    } else if (m_t.farMove == 1) {
        m_t.col = m + 2;
        toCol = m + 1;
        toRow = besideRow(m, row, true);
        m_t.farMove = 5;
    } else {
        m = col;
        m_t.farMove = 1;
    }
    m_grid.put(toCol, toRow, b);
    m_t.correction = row - toRow;
}

}  // namespace convert::pdf

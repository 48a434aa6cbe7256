/*
 * Collects the text of a markup table line by line and cell by cell, then lays it out in padded
 * columns. Stored bytes go to a position made of row base, line and column; the cell and row calls
 * move that position and raise the column widths on the way. The widths are settled only once the
 * rows are in, so text leaves in writeOut alone, which closes an open cell and row, prints, and
 * empties the grid. allocate has to succeed before bytes are stored.
 */
#include "convert/html/table_grid.h"

#include "convert/char_convert.h"

#include <algorithm>
#include <new>

namespace convert::html {

namespace {

// More than any memory setting gives (999 x 100 positions): a larger
// claim is refused as the memory failure it would become.
constexpr long kMaxGridBytes = 1L << 30;

}  // namespace

bool TableGrid::allocate(int nTbl, int rowWidth) {
    m_nTbl = std::max(nTbl, 2);
    m_rowWidth = rowWidth;
    // Comparing with the quotient, 1,662,139 positions, keeps the product below within the limit.
    if (m_nTbl > kMaxGridBytes / kPlanes) return false;
    m_cells.reset(new (std::nothrow) unsigned char[static_cast<std::size_t>(m_nTbl) * kPlanes]);
    if (!m_cells) return false;
    try {
        m_length.assign(static_cast<std::size_t>(m_nTbl), 0);
        m_rowspans.assign(static_cast<std::size_t>(rowWidth) + 1, 0);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return true;
}

bool TableGrid::store(unsigned char byte) {
    const long pos = position();
    if (pos < 0 || pos >= m_nTbl - 1 || planeIndex >= kPlanes) return false;
    m_cells[static_cast<std::size_t>(pos) * kPlanes + static_cast<std::size_t>(planeIndex)] = byte;
    m_length[static_cast<std::size_t>(pos)] = static_cast<unsigned short>(++planeIndex);
    m_highest = std::max(m_highest, pos);
    ++width;
    // A trail byte can lie in the lead-byte range too, so the byte after a lead is not tested as a
    // new one: 0x83 0x83 sets the flag and then clears it.
    m_trailPending = !m_trailPending && IsSjisLeadByte(byte);
    return true;
}

void TableGrid::widen(int col, int w) {
    if (col >= 1 && col <= kWidths) m_widths[col] = std::max(m_widths[col], w);
}

void TableGrid::startRows() {
    inTable = true;
    column = rowLine = m_rowHeight = 0;
}

void TableGrid::openCell(int colspan, int rowspan) {
    column = cappedColumn(column + 1);
    cellOpen = true;
    m_pendingColspan = std::max(colspan - 1, 0);
    m_rowHeight = std::max(m_rowHeight, rowLine);
    rowLine = planeIndex = 0;
    m_trailPending = false;
    // A cell left open hands the width of its last line to the new column.
    if (m_pendingColspan == 0) widen(column, width);
    width = 0;
    // Skips columns still covered from above, using up one row of each cover. A cell with rowspan
    // 3 leaves 2 here, so the next two rows start one column further on. At the last column the
    // column stays put and the count runs down to 0, which ends the loop.
    for (std::size_t col = static_cast<std::size_t>(column); m_rowspans[col] > 0; col = static_cast<std::size_t>(column)) {
        --m_rowspans[col];
        column = cappedColumn(column + 1);
    }
    if (rowspan > 1) m_rowspans[static_cast<std::size_t>(column)] = rowspan - 1;
}

void TableGrid::closeCell() {
    cellOpen = false;
    column = std::max(column, 1);
    if (m_pendingColspan == 0) {
        widen(column, width);
    } else {
        // The width of text spanning several columns is not charged to one of them here. The
        // covered columns take over the cell's rowspan count: colspan 3 in column 2 marks columns
        // 3 and 4 and leaves the column at 4.
        const int covered = m_rowspans[static_cast<std::size_t>(column)];
        for (int k = 1; k <= m_pendingColspan; ++k) m_rowspans[static_cast<std::size_t>(cappedColumn(column + k))] = covered;
        column = cappedColumn(column + m_pendingColspan);
    }
    m_rowHeight = std::max(m_rowHeight, rowLine);
    rowLine = planeIndex = width = m_pendingColspan = 0;
    m_trailPending = false;
}

void TableGrid::closeRow() {
    inTable = false;
    m_rowHeight = std::max(m_rowHeight, rowLine);
    widen(column, width);
    m_widths[0] = std::max(m_widths[0], column);
    m_rowBase += m_rowHeight + 1;
    const long next = static_cast<long>(m_rowBase) * m_rowWidth + column;
    // Keeps room for a row as high as this one plus four lines. With 2,550 positions in rows of
    // 255, one-line rows raise the flag after the fifth: 5 x 255 + column is more than 2,550 - 5 x
    // 255.
    if (next > m_nTbl - static_cast<long>(m_rowHeight + 5) * m_rowWidth) full = true;
    column = rowLine = m_rowHeight = planeIndex = width = 0;
    m_trailPending = false;
}

void TableGrid::nextCellLine() {
    widen(column, width);
    ++rowLine;
    planeIndex = width = 0;
    m_trailPending = false;
}

// Counts of cells that reach below a table's last row outlive writeOut, and openCell would skip
// columns of the next table for them.
void TableGrid::clearRowspans() { std::fill(m_rowspans.begin(), m_rowspans.end(), 0); }

int TableGrid::lineLength(long pos) const {
    if (pos < 0 || pos > m_highest) return 0;
    const int n = m_length[static_cast<std::size_t>(pos)];
    const unsigned char* bytes = line(pos);
    for (int i = 0; i < n && i < kPlanesShown; ++i)
        if (bytes[i] == 0) return i;
    return std::min(n, kPlanesShown);
}

void TableGrid::writeOut(codecs::text::TextSink& out, std::size_t outLimit, char separator, bool keepWidths) {
    if (cellOpen) closeCell();
    if (inTable) closeRow();
    const int columns = std::min(m_widths[0], std::min(m_rowWidth, kWidths));
    // The row base is the line after the last row, so a table ends with one line of blanks and
    // separators.
    for (long row = 0; m_rowBase > 0 && row <= m_rowBase && out.pos < outLimit; ++row) {
        for (int col = 1; col <= columns && out.pos < outLimit;) {
            const long pos = row * m_rowWidth + col;
            const int length = lineLength(pos);
            int shown = 0;
            for (int i = 0; i < length; ++i) {
                const unsigned char b = line(pos)[i];
                if (b == '\r' || b == '\n') continue;
                out.put(static_cast<char>(b));
                ++shown;
            }
            // Text wider than its column runs on over the empty cells after it.
            int room = m_widths[col];
            int last = col;
            // Each empty column taken over adds its width and the separator it no longer prints.
            // With widths 5 and 8, a text of 12 gets 5 + 8 + 1 = 14 places, hence two blanks.
            while (shown > room && last < m_rowWidth && last < kWidths && lineLength(pos + last - col + 1) == 0)
                room += m_widths[++last] + 1;
            for (int i = shown; i < room; ++i) out.put(' ');
            out.put(separator);
            col = last + 1;
        }
        out.put('\n');
    }
    if (!keepWidths) std::fill(std::begin(m_widths), std::end(m_widths), 0);
    // Zero lengths are enough to empty the grid; the old bytes stay in the block but are not read
    // again.
    std::fill(m_length.begin(), m_length.begin() + (m_highest + 1), 0);
    m_highest = -1;
    m_rowBase = 0;
    full = false;
}

}  // namespace convert::html

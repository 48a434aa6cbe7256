#pragma once
// The character grid a markup table is collected in before it is laid out
// in columns. A grid position stands for one line of one cell: (first line
// of the row + line within the row) x rowWidth + column, and holds up to
// 646 bytes of that cell line. The grid holds nTbl positions, so a table
// of more lines is written out in pieces that keep their column widths.
//
// The grid is one block of 646 x nTbl bytes, taken uninitialised: only the
// cell lines a table writes are ever touched, and the line lengths beside
// it mark the empty ones. Nothing here reads or writes past the block: a
// position at nTbl - 1 or beyond stores nothing and reads as empty.

#include "codecs/text/text_sink.h"

#include <cstddef>
#include <memory>
#include <vector>

namespace convert::html {

class TableGrid {
public:
    static constexpr int kPlanes = 646;
    static constexpr int kPlanesShown = 635;

    // The grid for nTbl positions of rows rowWidth wide (255 for HTML, 48
    // for XML, also the highest column); false when the memory is not there.
    bool allocate(int nTbl, int rowWidth);

    bool inTable = false;  // between a row's start and its end
    bool cellOpen = false;
    int column = 0;        // 1-based once a cell opened
    int rowLine = 0;       // line within the current row
    int planeIndex = 0;    // bytes stored in the current cell line
    int width = 0;         // its width counter (raised by a word wrap)
    bool full = false;     // the next row might not fit: write out first

    // The position the next byte goes to.
    long position() const { return static_cast<long>(m_rowBase + rowLine) * m_rowWidth + column; }
    bool atEnd() const { return position() >= m_nTbl - 1; }
    // Stores one byte in the current cell line; false when it went nowhere.
    bool store(unsigned char byte);
    // The previous byte stored in this line was a lead byte still waiting
    // for its trail byte.
    bool trailPending() const { return m_trailPending; }

    void startRows();
    // colspan and rowspan as the tag gives them (1 when absent).
    void openCell(int colspan, int rowspan);
    void closeCell();
    void closeRow();
    void nextCellLine();
    void clearRowspans();

    // The table so far, one text line per grid line, each cell padded to
    // its column's width and followed by `separator`; then an empty grid.
    // With keepWidths (a full grid) the next piece lines up with this one.
    void writeOut(codecs::text::TextSink& out, std::size_t outLimit, char separator, bool keepWidths);

private:
    static constexpr int kWidths = 510;
    int lineLength(long pos) const;
    const unsigned char* line(long pos) const { return m_cells.get() + pos * kPlanes; }
    void widen(int col, int w);
    int cappedColumn(int col) const { return col > m_rowWidth ? m_rowWidth : col; }

    std::unique_ptr<unsigned char[]> m_cells;
    std::vector<unsigned short> m_length;  // bytes of each cell line; 0 empty
    long m_nTbl = 0;
    int m_rowWidth = 255;
    long m_highest = -1;  // the highest position written since the grid was emptied
    int m_rowBase = 0;
    int m_rowHeight = 0;
    int m_pendingColspan = 0;
    bool m_trailPending = false;
    int m_widths[kWidths + 1] = {};  // [0] the columns of the table
    std::vector<int> m_rowspans;     // rows a cell from above still covers, by column
};

}  // namespace convert::html

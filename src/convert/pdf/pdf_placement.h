#pragma once
// Placing shown characters in the page grid at the interpreter's cell:
// a two-byte character in two cells from an even column, a one-byte
// character in one. The rules keep text readable where a layout does not
// map onto cells: an occupied cell sends a character to the next free
// one, a two-byte character drawn again where it stands (a bold copy)
// turns the following ones off until the next move, a run of more than
// ten blanks is taken back to half, and vertical fonts run down a column.
// Half-width characters of a horizontal font that follow vertical text
// are set beside it (pdf_placement_beside.cpp): two to a row, on the
// rows below the vertical column's last character, the rows they moved
// up left in the correction for the next vertical character. Characters
// that do not fit are dropped.

#include "convert/conversion.h"
#include "convert/pdf/pdf_page_grid.h"

#include <cstdint>

namespace convert::pdf {

// How a one-byte character was decoded: through Unicode (a ToUnicode or
// encoding table), from a hex string, or as the byte itself.
enum class NarrowPath { unicode, hex, byte };

class PdfPlacement {
public:
    explicit PdfPlacement(Conversion& c);

    // One string begins: the blank run and the first-character search
    // start afresh.
    void beginString(bool literal);
    // The string has ended: its trailing blank run is taken back, and a
    // copy of its last two cells drawn again by a 0.99 kerning is removed.
    void endString();

    void wide(std::uint8_t first, std::uint8_t second);
    void narrow(std::uint8_t b, NarrowPath path);
    // Empty cells from the column on (a wide kerning gap).
    void skipCells(int count);

private:
    bool vertical() const;
    bool canWrite() const;
    bool findFreeCell(int& col, int& row, bool down);
    int spacedColumn(int col, int wordShare) const;
    void rememberBesideColumn(int col);
    void alignBesideVertical(NarrowPath path);
    void placeBesideVertical(std::uint8_t b, int col, NarrowPath path);
    int besideRow(int col, int row, bool onStop) const;

    Conversion& m_c;
    PdfTextState& m_t;
    PdfPageGrid m_grid;
    bool m_literal = false;
    bool m_first = true;
    int m_blanksPlaced = 0;
};

}  // namespace convert::pdf

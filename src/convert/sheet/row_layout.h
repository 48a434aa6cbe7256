#pragma once
// One table row of the sheet output laid out on a grid of text lines and
// written. The row comes as row_buf holds it: the cells of the layout
// columns from column 0, each ended by a TAB; a number is the byte 0x1F,
// its length plus 0x14 and its characters. Column c is w(c) = byte c of
// col_widths row 0 wide, followed by one separator position.
//
// A cell's text fills its column line by line from line 0. When a line is
// full, a text goes on along the same line into the empty columns that
// follow it (all the rest when no filled cell follows) and only then on
// the cell's next line; the byte 0x0B starts a new line; a number, and a
// text from a byte 0x1C-0x1F on, never goes into a neighbour. A Shift-JIS
// pair never splits: a line with one position left for it is full. A
// column of width 0 hides its cells. A column of width 2 or less takes at
// most 10 lines of a cell and drops the rest of it. The grid holds r_tbl
// (line, column) places, so a row has at most (r_tbl - 10) div columns
// lines; characters past them are dropped, and a cell beyond the layout
// columns has no place.
//
// Each line writes every column's positions (a number right-aligned) and
// its separator, except between a text and the column it went on into: the
// positions so held back are written as blanks before the separator of the
// run's last column, so the columns to the right stay in place. Widths are
// cut to the grid's character planes (n_char + 4).

#include "codecs/text/text_sink.h"
#include "convert/sheet/cell_store.h"

#include <array>
#include <cstdint>

namespace convert::sheet {

inline constexpr char kCellEnd = '\t';
inline constexpr char kNumberMark = 0x1F;
inline constexpr char kNumberLengthBase = 0x14;

class RowLayout {
public:
    // `separator` ends each column; lines are written into `out`, which is
    // pulled back to `limit` after a line that went past it.
    RowLayout(CellStore& store, char separator, codecs::text::TextSink& out, int limit);

    // The widths for the sheet now laid out: `columns` layout columns.
    void setColumns(int columns);
    // Lays out and writes the row `row` of `length` bytes.
    void writeRow(const std::uint8_t* row, int length);

private:
    struct Span {
        int begin = 0;
        int end = 0;
    };

    int width(int col) const { return m_widths[static_cast<std::size_t>(col)]; }
    std::size_t placeOf(int line, int col) const { return static_cast<std::size_t>(line) * m_columns + col; }
    int filled(int line, int col) const;
    void clearLines(int lines);
    int splitCells(const std::uint8_t* row, int length);
    int runEnd(int col, int cells) const;
    bool placeOnFirstLine(int col, const std::uint8_t* text, int length, bool number);
    void placeCell(int col, const std::uint8_t* text, int length, bool number, int last);
    void put(int line, int col, std::uint8_t byte);
    // A cell's text as the row holds it: a number without its mark and
    // length byte, and marked so (null text: nothing to place).
    struct Placed {
        const std::uint8_t* text = nullptr;
        int length = 0;
        std::uint8_t marks = 0;
    };
    struct GridLine;
    struct RowLine;
    Placed cellText(const std::uint8_t* row, int col, int cells) const;
    bool fitsFirstLine(const std::uint8_t* row, int length, int cells);
    template <typename Line, typename Writer>
    void writeLineTo(const Line& line, Writer& out);
    template <typename Line>
    void writeLine(const Line& line);

    CellStore& m_store;
    char m_separator;
    codecs::text::TextSink& m_out;
    int m_limit;
    int m_planes;         // character planes of the grid
    int m_columns = 0;
    int m_maxLines = 0;
    int m_used = 0;       // lines the row in progress uses
    int m_dirty = 0;      // lines a former row left filled
    std::array<int, kWidthBytes> m_widths{};
    std::array<Span, kWidthBytes> m_cells{};
    std::array<Placed, kWidthBytes> m_placed{};  // the first line of a row that fits it
};

}  // namespace convert::sheet

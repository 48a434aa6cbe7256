#pragma once
// Tables of a word-processing body on the character page. A row is first
// assembled in a row buffer, cell beside cell, each cell as wide as its
// declared width in columns (twentieths of a point, 64 to a character,
// seven tenths of that), and copied onto the page below the previous row
// when it ends. With rules on, cells are closed by '|' and the table gets
// a rule of '+' and '-' above its first row and below its last.
//
// A table nested in a cell is not laid out in place: the cell shows
// " [TableN]" and the table's body range is kept; after the document's end
// each kept range is laid out under its heading "[TableN]", and tables
// nested in it are kept in turn. At most 50 ranges are kept; later nested
// tables repeat the number 50.

#include <array>
#include <cstddef>
#include <vector>

namespace convert::ooxml {

struct WordPage;

inline constexpr int kRowLines = 400;
inline constexpr int kRowColumns = 510;
inline constexpr int kRowFill = 500;       // the row's columns that reach the page
inline constexpr int kMaxCells = 100;
inline constexpr int kNoCellWidth = 2000;  // outside cells: no wrapping
inline constexpr std::size_t kMaxRangeEnds = 100;

struct TableState {
    // 0 no table, 1 before the first row's end, 2 later rows; each nested
    // table being skipped adds 10.
    int level = 0;
    std::vector<char> rows = std::vector<char>(static_cast<std::size_t>(kRowLines) * kRowColumns, ' ');
    int fill = 0;          // line 0's next cell column
    int deepestLine = 0;
    int cell = 0;          // 1..100 within the row
    std::array<int, kMaxCells + 1> widths{};  // by cell index, kept from row to row
    int cumulative = 0;    // the row's width so far
    int previousEnd = 0;
    int cellWidth = kNoCellWidth;  // columns; 0 until the width element is read
    bool inCell = false;
    bool emptyParagraph = false;
    int lineCount = 0;     // the cell's lines so far
    int leftCol = 0;       // the page column rows are written at
    std::vector<int> ranges;  // start and end offsets of nested tables
    std::size_t rangeRead = 0;

    char& at(int line, int col) { return rows[static_cast<std::size_t>(line) * kRowColumns + static_cast<std::size_t>(col)]; }
};

// The walk's table elements. A table start at `pos` (its '<') returns
// where the walk goes on: past a nested table, which is skipped. The cell
// width reads the element from `pos` inside it.
int tableStart(WordPage& p, int pos);
void rowStart(WordPage& p);
void cellStart(WordPage& p);
void cellWidth(WordPage& p, int pos);
void cellEnd(WordPage& p);
void rowEnd(WordPage& p);
void tableEnd(WordPage& p);

// A paragraph start inside a cell: the cell's next line begins.
void cellParagraph(WordPage& p);
// After a byte of a run inside a cell: the cell line wraps at its width,
// handing the last character (of `lastBytes` bytes, read from the body at
// `lastFrom`) to the next line when it would pass the width. Returns the
// body offset to read on from.
int wrapCellLine(WordPage& p, int next, int lastFrom, int lastBytes);

// The nested tables after the document's end, each under its heading.
void walkDeferredTables(WordPage& p);

}  // namespace convert::ooxml

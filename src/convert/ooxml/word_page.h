#pragma once
// The character page a word-processing body is laid out on, and the state
// of the walk that fills it: rows of 510 columns (then CR LF) in one block
// sized from the body, the current position, the page and margin geometry,
// the drawing, text-box, anchor and frame state, the line buffer of the
// paragraph being gathered and the table state (table_page.h).
//
// Rows are counted from the current page's base row; a page break moves
// the base down. The block starts at three bytes per byte of the body (at
// least 100,000) and grows as rows are written below it, up to 8 MB or
// that first size, whichever is more: a body of short paragraphs needs
// more rows than its bytes pay for. Every write computes its offset first:
// one past the limit or outside the 510 columns is not made. The page is
// full, which ends the walk, once the flow's row lies past the limit.

#include "convert/ooxml/table_page.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace convert::ooxml {

inline constexpr int kPageRowBytes = 512;       // 510 columns, CR, LF
inline constexpr int kPageColumns = 510;
inline constexpr int kWidestColumn = 500;       // the widest column is kept at most this
inline constexpr std::size_t kLineBufferBytes = 20000;
inline constexpr int kImageNames = 150;         // relationship numbers rId1..rId149

enum class Drawing { None, Drawing, Picture, VmlGroup };

// What ended a paragraph: 'p' a paragraph, 'q' text-box content inside a
// table, 't' a text box in a table ended without text, 'r' run properties
// (only a pending page break acts), ' ' a page break alone.
using ParagraphEnd = char;

struct PagePoint {
    int row = 0;
    int col = 0;
};

struct WordPage {
    std::string_view body;
    bool vrule = false;

    std::vector<char> grid;   // the rows written so far
    std::size_t gridLimit = 0; // the bytes the rows may take
    bool noMorePages = false; // a page break found no room below

    PagePoint at;             // where the next flowing paragraph goes
    int pageBase = 0;
    int deepest = 0;          // deepest row of this page
    int widest = 0;           // widest column of the document
    int page = 1;

    int topRows = 5;          // top margin in rows
    int marginCols = 5;       // right margin in columns
    int lineWidth = 110;

    Drawing drawing = Drawing::None;
    // 0 none, 1 a DrawingML text box, 2 a VML text box, -1 a table began
    // inside a text box.
    int textBox = 0;
    PagePoint saved;          // the position a text box returns to
    bool inAnchor = false;
    bool inShapeGroup = false;
    PagePoint anchor;         // where text-box paragraphs and anchored pictures go
    PagePoint object;         // the last computed drawing or shape position
    // 0 unset, 1 absolute, 2 relative to the column (horizontal) or the
    // paragraph (vertical), 4 relative to the margin, 9 other.
    int hRef = 0;
    int vRef = 0;
    int objectWidth = 0;      // columns
    int objectHeight = 0;     // rows
    int frameRow = 0;         // 0: no paragraph frame is active
    PagePoint frameReturn;
    bool breakPending = false;
    int emptyMark = 0;        // the row after an empty top-level paragraph
    int smoothOffset = 0;

    std::string line;         // the paragraph's (or cell's) text
    int lineCols = 0;         // columns of the line buffer's last line
    std::array<std::string, kImageNames> imageNames;
    TableState table;
    bool deferredWalk = false;

    bool textBoxActive() const { return textBox == 1 || textBox == 2; }
    bool full() const {
        return noMorePages || static_cast<std::size_t>(pageBase) + static_cast<std::size_t>(std::max(at.row, 0)) >= gridLimit / kPageRowBytes;
    }
    bool tableOpen() const { return table.level > 0; }
};

// An empty page for `body`, its first block allocated. Throws
// std::bad_alloc, also when a write grows the page.
void preparePage(WordPage& p, std::string_view body);

// One byte at page-relative row `row`, column `col`; the widest column
// follows. False when it was not written.
bool putByte(WordPage& p, int row, int col, char b);
// The byte at that place, 0 outside the grid.
char byteAt(const WordPage& p, int row, int col);
// The deepest row follows `row`, unless that row lies past the page's
// limit (a place nothing was written at).
void followDeepest(WordPage& p, int row);
// `text` from that place, byte after byte, unwrapped. False when a byte
// was not written.
bool putText(WordPage& p, int row, int col, std::string_view text);

// The line buffer placed on the page by the paragraph rules, the row
// advanced, the buffer emptied.
void placeLine(WordPage& p, ParagraphEnd kind);
// A paragraph end of `kind`: ignored inside a VML group and inside a shape
// group outside tables (a pending page break waits there), else the line
// placed and a pending page break carried out.
void endParagraph(WordPage& p, ParagraphEnd kind);
// "<w:br/>": the line written unwrapped at the current place, then the
// next row.
void hardBreak(WordPage& p);
// A page-break element: counts only past row 20 and outside tables.
void requestPageBreak(WordPage& p);

// The used part of the page: rows 0 to the deepest, each its first
// widest + 5 columns and CR LF.
std::string pageText(const WordPage& p);

}  // namespace convert::ooxml

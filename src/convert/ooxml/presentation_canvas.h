#pragma once
// The character pages a presentation package is drawn on: one page of 64
// rows of 130 columns (each row closed by CR LF, 132 bytes) per slide, a
// slide starting at the row where the previous one ended. Shapes are drawn
// as boxes of text lines, aligned in their box; tables cell by cell from
// their column starts, a cell's text wrapping inside its column and
// pushing the rows below it down. Nothing is written outside the pages'
// bytes, over a row's CR LF, or below a slide's 64th row.

#include <array>
#include <string>
#include <string_view>

namespace convert::ooxml {

inline constexpr int kSlideRows = 64;
inline constexpr int kRowBytes = 132;
inline constexpr int kMaxTableColumns = 170;
// The text of one shape: lines, each led by a byte holding its length +
// 0x20 (kept modulo 256) and ended by LF. A table's text holds cells
// instead: TAB ends a cell, LF a row, VT breaks a line inside a cell.
inline constexpr std::size_t kShapeTextBytes = 8000;
inline constexpr int kLengthBias = 0x20;
inline constexpr char kCellEnd = '\t';
inline constexpr char kCellLineBreak = '\x0B';

// Where a shape's text goes, in slide columns and rows.
struct ShapeBox {
    int column = 0;
    int row = 0;
    int width = 0;
    int height = 0;
    char letter = 'L';  // 'L' left, 'R' right, 'c' centred
    bool picture = false;
};

class SlideCanvas {
public:
    // Blank pages for `slides` slides; throws std::bad_alloc.
    explicit SlideCanvas(int slides);

    // The slide whose page starts at the current global row.
    void beginSlide(int number);
    // Moves the global row past the slide: its deepest row (at least 30)
    // and the extra lines its last table row took.
    void endSlide();
    // The closing rule after the last slide; the text's length (the whole
    // closing row), with a zero after it.
    int close();

    // Draws the lines of `text` (the shape-text form) in the box, `lines`
    // of them, and notes the deepest row written.
    void drawShape(const ShapeBox& box, std::string_view text, int lines);
    // Draws the cells of `text` from the slide row `row`; `columns[k]` is
    // the start column of column k + 1 (entry 0 the table's left column).
    void drawTable(std::string_view text, int row, const std::array<int, kMaxTableColumns>& columns);

    // The pages' bytes; a loader's error text is written over their start.
    std::string& bytes() { return m_bytes; }
    // A write reached the end of the pages.
    bool full() const { return m_full; }

private:
    // The byte offset of slide row `row`, column `column`; -1 outside.
    long long offset(int row, int column) const;
    // Writes one byte unless it would land outside the pages or on a
    // row's CR LF; false when the pages are full.
    bool put(int row, int column, char byte);
    char at(int row, int column) const;
    void noteRow(int row);

    std::string m_bytes;
    int m_globalRow = 0;
    int m_deepest = 0;
    int m_extraLines = 0;
    bool m_full = false;
};

}  // namespace convert::ooxml

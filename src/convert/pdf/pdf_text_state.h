#pragma once
// The state of the content-stream interpreter (pdf_content.h) and of the
// character placement (pdf_show.h): the matrices, the text position in
// 1/100 point with its fine copy in 1/10000 point, the text state of the
// operators, the grid cell being written and the flags that keep
// characters from overwriting one another. It lasts for one conversion;
// the page walk resets its per-page part when a page starts. Numbers
// read from operands are scaled by 100 (two decimals kept).

#include <array>
#include <cstdint>

namespace convert {

// The table display mode (`table_mode`) that shows a content stream's
// operators with the text of each, in place of the page's layout.
inline constexpr int kPdfOperatorDisplay = 2;

// One saved graphics state (q); ten are kept.
struct PdfSavedGraphics {
    int orientation = 0;
    int font_mode = 0;
    int font_simple = 0;
    std::array<int, 6> gm{100, 0, 0, 100, 0, 0};
};

struct PdfTextState {
    std::array<int, 6> gm{100, 0, 0, 100, 0, 0};  // graphics matrix A B C D E F
    std::array<int, 10> tm{100, 0, 0, 100, 0, 0}; // the last Tm's operands (and what a /Posi key read)
    int x = 0, y = 0;                 // the text position, 1/100 point
    std::int64_t fineX = 0, fineY = 0; // its fine copy, 1/10000 point
    int prevX = 0, prevY = 0;         // the position after the last positioning
    std::int64_t lineStartX = 0;      // fine X of the line's start
    int originX = 0, originY = 0;

    int pageBase = 0;   // the first row of the page's band
    int row = 0, col = 0;
    int lineStartCol = 0;
    int maxRow = 0;     // the highest row used in the conversion
    int rowOffset = 0;  // the row within the page's band

    int scaleX = 100, scaleY = 100;
    int halfSize = 500;
    int charSpacing = 0, wordSpacing = 0;
    int leading = -70000;
    int advance = 500;
    int pendingCols = 0;
    int lastOperand = 0;
    int correction = 0;

    bool smallMove = false, overprint = false, tinyRepos = false, lineFull = false, inText = false;
    bool turned = false;
    bool cmMark = false;     // a cm came after the last Tm, Td, TD, Q or resource name
    // 9 after a far Td (a vertical font steps down on it, and half-width
    // text far from the vertical column sets it), 3 after a two-byte
    // character, then 1 and 5 in turn as half-width characters fill the
    // row beside vertical text two at a time (pdf_placement.h).
    int farMove = 0;
    int besideCol = 0;          // the column of the last two-byte character of vertical or turned text
    bool besideVertical = false; // the last two-byte character written was of a vertical font
    int blankCount = 0;      // consecutive blanks of literal strings, at most 200
    int charCount = 0;       // characters shown since the last move (two per two-byte character)
    int twoByteCount = 0;    // Shift-JIS two-byte characters on the page
    int orientation = 0;     // 0-7, from the matrix signs, for image labels; kept by q and Q
    int fontModeAtSelect = 0; // font_mode at the last font selection: literal strings decode by it
    bool hexShown = false;    // a hex string was shown since the font was selected
    bool picturePlaced = false;  // a picture label was placed by a content stream in this conversion

    int gdepth = 0;
    std::array<PdfSavedGraphics, 10> gstack{};
};

}  // namespace convert

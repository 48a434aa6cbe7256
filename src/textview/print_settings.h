#pragma once
// The arithmetic of the text pane's print settings, apart from the pane:
// margins packed into the document's three values (tens of millimetres and
// the units digits), the start page and origin shift packed into one
// number, the page mark of header and footer texts, the page maps the
// status bar shows while printing and the marker lines that cut the text
// into pages and blocks. Lengths are in 1/100 mm.

#include "convert/file_kind.h"

#include <string>
#include <string_view>

namespace textview::print {

// A print setting not set yet: it is taken from the document when needed.
constexpr int kUnset = -99;
// An entry of the page-end table that also ends a block.
constexpr long kBlockEnd = 0x80000000L;

struct Margins {
    int top = 0;
    int bottom = 0;
    int left = 0;
    int right = 0;
};

// The margins the document's packed values hold (a negative packed value,
// not set, counts as 0 mm).
Margins unpackMargins(int prspace1, int prspace2, int prspace3);
// The packed values of the margins: tens of millimetres (at most 99 each)
// and the units digits.
void packMargins(const Margins& margins, int* prspace1, int* prspace2, int* prspace3);

// (page - 1) x 100,000 + shift, and back.
inline int packOrigin(int page, int shift) { return (page - 1) * 100000 + shift; }
inline int originPage(int packed) { return (packed + 50000) / 100000 + 1; }
inline int originShift(int packed) { return (packed + 50000) % 100000 - 50000; }

// The text with its first "&n" replaced by the page number.
std::string ExpandPageMark(const std::string& text, int page);

// The kinds that print as a picture in a grid of pages.
constexpr bool isPrintedPicture(int kind) { return kind >= convert::kKindBmp && kind <= convert::kKindEmf; }

// Screen pixels (96 an inch) to 1/100 mm.
constexpr int pixelsToMm100(int pixels) { return pixels * 2645 / 100; }

// The circled number of n (1 to 20) in Shift-JIS.
std::string circledNumber(int n);
// The strip row of a page split into horizontal pages: one "■" per page,
// the current one showing the vertical page (circled up to 20 when
// `circle`, the number up to 99 when `numbers`, else "□").
std::string stripRow(int strips, int current, int vertical, bool circle, bool numbers);
// "    %2d /%2d   (V:%d/%d  H:%d/%d)  ".
std::string gridCounters(int page, int total, int v, int vTotal, int h, int hTotal);

// How a line of the text cuts the pages, by its first three bytes.
enum class LineCut {
    kNone,
    kPageAfter,    // the next page starts at the next line
    kBlockAfter,   // the next block starts at the next line
    kBlockBefore,  // the next block starts at this line
    kPageMarker,   // a page break at this line (a long line) or after it
};
// `line` is the line's index, `sinceBlock` the lines since the last block break.
LineCut lineCut(std::string_view bytes, int line, int sinceBlock);

// Whether a table line's first 200 bytes show its columns: more than 3
// TABs with more than half of them after a filled field, or more than 1
// TAB all after filled fields.
bool showsColumns(std::string_view bytes);

// The face of the header and footer font: a trailing bracketed code of
// five characters ("[xxx]" ending the name) or a trailing '#' cut off.
std::string printFace(std::string face);

}  // namespace textview::print

#include "convert/ooxml/word_page.h"

#include "convert/char_convert.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>

namespace convert::ooxml {

namespace {

constexpr std::size_t kMinPageBytes = 100000;
constexpr int kSmoothLimit = 300;      // rows below which empty paragraphs stretch the page
constexpr int kDropRow = 200;          // drawing text below this row is dropped
constexpr int kPageBreakRow = 20;      // a page break earlier than this is ignored

constexpr std::size_t kMaxPageBytes = 8u << 20;
constexpr std::size_t kOutside = SIZE_MAX;

// The page rows grown to hold at least `bytes` (at most the limit), the
// new rows blank with their CR LF.
void growPage(WordPage& p, std::size_t bytes) {
    const std::size_t rows = (std::min(bytes, p.gridLimit) + kPageRowBytes - 1) / kPageRowBytes;
    std::size_t end = p.grid.size();
    p.grid.resize(rows * kPageRowBytes, ' ');
    for (end += kPageRowBytes; end <= p.grid.size(); end += kPageRowBytes) {
        p.grid[end - 2] = '\r';
        p.grid[end - 1] = '\n';
    }
}

// The byte offset of a page place, kOutside beside the columns or above
// the first row.
std::size_t pageOffset(const WordPage& p, int row, int col) {
    if (row + p.pageBase < 0 || col < 0 || col >= kPageColumns) return kOutside;
    return static_cast<std::size_t>(row + p.pageBase) * kPageRowBytes + static_cast<std::size_t>(col);
}

// Where the line buffer goes: the flow, the anchor, or (a text box in a
// table) the anchor and the object offset by the references.
PagePoint placeOf(const WordPage& p) {
    if (!p.tableOpen() && !p.textBoxActive()) return p.at;
    if (!(p.tableOpen() && p.textBoxActive())) return p.anchor;
    const auto by = [](int ref, int anchor, int object) { return ref == 2 ? anchor + object : ref == 1 ? anchor : object; };
    return {by(p.vRef, p.anchor.row, p.object.row), by(p.hRef, p.anchor.col, p.object.col)};
}

// The line width, or a drawing's own width when it is very wide.
int widthOf(const WordPage& p) {
    if (p.drawing == Drawing::None || p.objectWidth <= 1500) return p.lineWidth;
    const bool wide = p.objectWidth >= 5000 || p.objectHeight <= 2000;
    return p.objectWidth / 600 + (wide ? 5 : 0);
}

// The buffer from `where` on, wrapped at `width`: a blank or TAB breaks
// the line past width - 5, any byte at the width (a two-byte character
// stays whole), an LF past two columns. The last row used.
int wrapLine(WordPage& p, PagePoint where, int width) {
    int row = where.row;
    int lastUsed = where.row;
    int x = 0;
    int n = 0;
    bool trail = false;
    for (const char b : p.line) {
        if (b == 0) break;
        bool lead = false;
        if (b == ' ') ++x, ++n;
        else if (b == '\t') x += 8, n += 8;
        else if (b == '\r' || b == '\n') ++n;
        else {
            lead = !trail && IsSjisLeadByte(static_cast<unsigned char>(b));
            putByte(p, row, where.col + x, b);
            lastUsed = row;
            ++x, ++n;
        }
        trail = lead;
        const bool blank = b == ' ' || b == '\t';
        if ((blank && n > width - 5) || (!lead && n >= width) || (b == '\n' && n > 2)) {
            ++row;
            x = n = 0;
        }
    }
    return lastUsed;
}

void newPage(WordPage& p) {
    // A page below the page's last row can hold nothing: the page is full
    // (and its base row stays far from overflowing).
    if (static_cast<std::size_t>(p.pageBase) + static_cast<std::size_t>(p.deepest) + 5 > p.gridLimit / kPageRowBytes) {
        p.noMorePages = true;
        return;
    }
    p.page += p.deepest > 100 ? (p.deepest + 80) / 80 : 1;
    char mark[32];
    std::snprintf(mark, sizeof mark, "\r\n\r\n-[page %d]", p.page);
    const int row = p.deepest + 3;
    if (static_cast<std::size_t>(p.pageBase + row + 1) * kPageRowBytes <= p.gridLimit)
        putText(p, row, 0, std::string(mark) + std::string(80, '-'));
    p.pageBase += p.deepest + 5;
    p.at = {3, 0};
    p.deepest = 0;
    p.line.clear();
    p.lineCols = 0;
    p.emptyMark = p.smoothOffset = 0;
    p.anchor = p.saved = p.frameReturn = {};
    p.breakPending = false;
}

bool endsIgnored(const WordPage& p) {
    return p.drawing == Drawing::VmlGroup || (p.inShapeGroup && !p.tableOpen());
}

}  // namespace

void preparePage(WordPage& p, std::string_view body) {
    p.body = body;
    const std::size_t first = std::max(kMinPageBytes, 3 * body.size());
    p.gridLimit = std::max(first, kMaxPageBytes);
    growPage(p, first);
    p.at = {p.topRows, 0};
}

bool putByte(WordPage& p, int row, int col, char b) {
    const std::size_t offset = pageOffset(p, row, col);
    if (offset == kOutside || offset >= p.gridLimit) return false;
    if (offset >= p.grid.size()) growPage(p, std::max(offset + 1, 2 * p.grid.size()));
    p.grid[offset] = b;
    p.widest = std::max(p.widest, std::min(col + 1, kWidestColumn));
    return true;
}

char byteAt(const WordPage& p, int row, int col) {
    const std::size_t offset = pageOffset(p, row, col);
    if (offset == kOutside || offset >= p.gridLimit) return 0;
    return offset < p.grid.size() ? p.grid[offset] : ' ';
}

void followDeepest(WordPage& p, int row) {
    if (row > p.deepest && static_cast<std::size_t>(p.pageBase) + static_cast<std::size_t>(row) < p.gridLimit / kPageRowBytes) p.deepest = row;
}

bool putText(WordPage& p, int row, int col, std::string_view text) {
    bool all = true;
    for (const char b : text) all = putByte(p, row, col++, b) && all;
    return all;
}

void placeLine(WordPage& p, ParagraphEnd kind) {
    const bool flowing = !p.tableOpen() && !p.textBoxActive();
    const bool empty = p.line.empty();
    PagePoint where = placeOf(p);
    if (p.emptyMark != 0 && flowing && where.row < kSmoothLimit) {
        const int d = where.row - p.smoothOffset;
        where.row = d + d / 3;
        p.smoothOffset = d / 3;
    }
    const bool dropped = p.at.row > kDropRow && p.drawing != Drawing::None;
    const int lastUsed = empty || dropped ? where.row : wrapLine(p, where, widthOf(p));
    followDeepest(p, lastUsed);
    if (kind != 'q') {
        if (flowing) {
            p.at.row = lastUsed + 1;
            p.anchor = {};
        } else {
            p.anchor.row = lastUsed + 1;
        }
    }
    p.emptyMark = empty && flowing ? p.at.row : 0;
    p.line.clear();
    p.lineCols = 0;
}

void endParagraph(WordPage& p, ParagraphEnd kind) {
    if (endsIgnored(p)) return;
    if (kind == 'p' || kind == 'q') placeLine(p, kind);
    if (p.breakPending && kind != 't' && kind != 'q') newPage(p);
}

void hardBreak(WordPage& p) {
    const std::size_t end = std::min(p.line.find_first_of(std::string_view("\n\0", 2)), p.line.size());
    putText(p, p.at.row, p.at.col, std::string_view(p.line).substr(0, end));
    followDeepest(p, p.at.row);
    p.line.clear();
    p.lineCols = 0;
    p.at.col = 0;
    ++p.at.row;
}

void requestPageBreak(WordPage& p) {
    if (p.deepest <= kPageBreakRow || p.tableOpen()) return;
    p.breakPending = true;
    endParagraph(p, p.line.empty() ? ' ' : 'p');
}

std::string pageText(const WordPage& p) {
    const std::size_t columns = static_cast<std::size_t>(p.widest + 5);
    const std::size_t rows = static_cast<std::size_t>(p.pageBase + p.deepest) + 1;
    std::string text;
    text.reserve(rows * (columns + 2));
    for (std::size_t r = 0; r < rows && r * kPageRowBytes + columns <= p.gridLimit; ++r) {
        if (r * kPageRowBytes < p.grid.size()) text.append(p.grid.data() + r * kPageRowBytes, columns);
        else text.append(columns, ' ');
        text += "\r\n";
    }
    return text;
}

}  // namespace convert::ooxml

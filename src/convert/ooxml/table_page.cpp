#include "convert/ooxml/table_page.h"

#include "convert/ooxml/word_page.h"
#include "convert/ooxml/word_scan.h"
#include "convert/ooxml/word_walk.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace convert::ooxml {

namespace {

constexpr int kNestStep = 10;
constexpr int kPadLimit = 1900;       // wider cells are not padded
constexpr int kContinuationColumns = 500;
// Far wider than a row's 510 columns: the widths a file claims are held
// here, so adding them up cannot overflow.
constexpr int kMaxRowTwips = 100000000;

std::string tableMark(const char* format, int k) {
    char mark[24];
    std::snprintf(mark, sizeof mark, format, k);
    return mark;
}

// A new row-buffer line below the deepest, its rules under the line above.
void prepareLine(TableState& t, bool vrule) {
    const int n = std::min(t.lineCount, kRowLines - 1);
    if (n <= t.deepestLine) return;
    for (int col = 0; col < kRowFill; ++col) t.at(n, col) = vrule && t.at(n - 1, col) == '|' ? '|' : ' ';
    t.deepestLine = n;
}

// The cell's line ends: the next line of the cell begins.
void nextCellLine(WordPage& p) {
    p.line += '\n';
    p.lineCols = 0;
    ++p.table.lineCount;
    prepareLine(p.table, p.vrule);
}

// The body offset past the nested table starting at `pos`.
int skipNested(WordPage& p, int pos) {
    TableState& t = p.table;
    pos += 6;
    while (static_cast<std::size_t>(pos) < p.body.size()) {
        if (opensAt(p.body, pos, "</w:tbl")) {
            pos = afterTag(p.body, pos + 1);
            t.level -= kNestStep;
            if (t.level < 9) break;
        } else if (opensAt(p.body, pos, "<w:tbl")) {
            t.level += kNestStep;
            pos += 6;
        } else {
            ++pos;
        }
    }
    return std::min(pos, static_cast<int>(p.body.size()));
}

void placeNestedMark(WordPage& p) {
    TableState& t = p.table;
    const std::string mark = tableMark(" [Table%d]", static_cast<int>(t.ranges.size() / 2));
    // In a cell the number is the cell's text, so the cell keeps its width.
    if (!p.line.empty() || t.inCell) {
        p.line += mark;
    } else if (p.textBoxActive()) {
        putText(p, p.at.row + 2, p.at.col + 2, mark);
    } else {
        for (const char b : mark)
            if (t.fill < kRowColumns) t.at(0, t.fill++) = b;
    }
}

// A rule of '+' and '-' at page row `row` under line 0's cells.
void drawRule(WordPage& p, int row) {
    TableState& t = p.table;
    if (!p.vrule || t.fill <= 1) return;
    bool started = false;
    const auto rule = [&](int col, char b) {
        if (byteAt(p, row, p.at.col + col) == ' ') putByte(p, row, p.at.col + col, b);
    };
    for (int col = 0; col <= t.fill - 2 && col < kRowColumns; ++col) {
        if (started) rule(col, '-');
        else if (t.at(0, col) == '|') rule(col, '+'), started = true;
    }
    rule(t.fill - 1, '+');
}

// The lines of the row buffer onto the page from the current row.
void copyRowLines(WordPage& p) {
    TableState& t = p.table;
    for (int line = 0; line <= t.deepestLine && line < kRowLines; ++line) {
        for (int col = 0; col < t.fill; ++col) {
            const char b = t.at(line, col);
            if (b == 0 || b == ' ') continue;
            const char under = byteAt(p, p.at.row, t.leftCol + col);
            if (under == ' ' || b != '|') putByte(p, p.at.row, t.leftCol + col, b);
        }
        p.widest = std::max(p.widest, std::min(t.leftCol + t.fill, kWidestColumn));
        ++p.at.row;
        followDeepest(p, p.at.row);
    }
}

// The cell's width in columns from its width in twentieths of a point,
// added to the row's; 0 takes the width the same cell had in an earlier
// row.
void applyCellWidth(TableState& t, int w) {
    w = std::clamp(w, -kMaxRowTwips, kMaxRowTwips);
    if (w != 0) t.widths[static_cast<std::size_t>(t.cell)] = w;
    else w = t.widths[static_cast<std::size_t>(t.cell)];
    t.cumulative = std::clamp(t.cumulative + w, -kMaxRowTwips, kMaxRowTwips);
    int end = ((t.cumulative + 32) / 64) * 7 / 10;
    t.cellWidth = end - t.previousEnd;
    if (t.cellWidth < 2) {
        t.cellWidth = 2;
        end += 2;
    }
    t.previousEnd = end;
}

// A cell without a width element takes the one of an earlier row.
void ensureCellWidth(TableState& t) {
    if (t.cellWidth == 0) applyCellWidth(t, 0);
}

}  // namespace

int tableStart(WordPage& p, int pos) {
    TableState& t = p.table;
    const bool nested = t.level > 0;
    t.level = nested ? t.level + kNestStep : 1;
    // A nested table is skipped: the row it stands in keeps its width so
    // far, or the cells after it would lose their columns.
    if (!nested) t.cumulative = 0;
    p.frameRow = 0;
    if (p.textBoxActive()) {
        p.at.col = p.anchor.col;
        if (p.anchor.row > 0) p.at.row = p.anchor.row - 1;
        p.textBox = -1;
    } else {
        p.frameReturn = {};
        if (p.anchor.row == 0 && p.anchor.col == 0) {
            p.anchor = p.at;
            p.hRef = p.vRef = 1;
        }
    }
    if (!nested) return pos + 1;
    if (t.ranges.size() < kMaxRangeEnds) t.ranges.push_back(pos);
    const int end = skipNested(p, pos);
    if (t.ranges.size() < kMaxRangeEnds) t.ranges.push_back(end);
    placeNestedMark(p);
    return std::max(end, pos + 1);
}

void rowStart(WordPage& p) {
    TableState& t = p.table;
    std::memset(&t.at(0, 0), ' ', kRowFill);
    if (p.vrule) t.at(0, 0) = '|';
    t.fill = 2;
    p.line.clear();
    p.lineCols = 0;
    t.cellWidth = kNoCellWidth;
    t.cell = t.deepestLine = t.lineCount = t.cumulative = t.previousEnd = 0;
}

void cellStart(WordPage& p) {
    TableState& t = p.table;
    t.cell = std::min(t.cell + 1, kMaxCells);
    p.line.clear();
    p.lineCols = 0;
    t.cellWidth = t.lineCount = 0;
    t.inCell = true;
    t.emptyParagraph = false;
}

void cellWidth(WordPage& p, int pos) { applyCellWidth(p.table, scanNumber(p.body, "w:w=\"", pos)); }

void cellParagraph(WordPage& p) {
    TableState& t = p.table;
    ensureCellWidth(t);
    if (p.line.empty() && !t.emptyParagraph) {
        t.emptyParagraph = true;
        return;
    }
    t.emptyParagraph = false;
    if (p.lineCols < t.cellWidth && t.cellWidth < kPadLimit && !p.textBoxActive() && p.line.size() < kLineBufferBytes)
        p.line.append(static_cast<std::size_t>(t.cellWidth - p.lineCols), ' ');
    nextCellLine(p);
}

int wrapCellLine(WordPage& p, int next, int lastFrom, int lastBytes) {
    const int w = p.table.cellWidth;
    if (p.lineCols <= w - 2 || w < 3 || w > 1999 || p.textBoxActive()) return next;
    if (p.lineCols > w - 1) {
        // The character would pass the cell's width: it starts the next
        // line, a blank keeping its place on this one.
        p.line.resize(p.line.size() - static_cast<std::size_t>(lastBytes));
        if (lastBytes == 2) p.line += ' ';
        next = lastFrom;
    }
    p.line += '|';
    nextCellLine(p);
    return next;
}

void cellEnd(WordPage& p) {
    TableState& t = p.table;
    t.inCell = false;
    ensureCellWidth(t);
    const int start = t.fill;
    const std::string_view text = p.line;
    const std::size_t firstEnd = std::min(text.find_first_of(std::string_view("\n\0", 2)), text.size());
    const bool endedAtLf = firstEnd < text.size() && text[firstEnd] == '\n';
    for (std::size_t i = 0; i < firstEnd && t.fill < kRowColumns; ++i) t.at(0, t.fill++) = text[i];
    const int taken = static_cast<int>(firstEnd) + (endedAtLf ? 1 : 0);
    if (taken < t.cellWidth && t.cellWidth < kPadLimit)
        for (int i = taken; i < t.cellWidth && t.fill < kRowColumns; ++i) t.at(0, t.fill++) = ' ';
    if (t.cell == 1 && endedAtLf && t.fill < kRowColumns) t.at(0, t.fill++) = ' ';
    if (endedAtLf) {
        std::size_t from = firstEnd + 1;
        if (from >= text.size()) t.deepestLine = std::max(t.deepestLine - 1, 0);
        for (int line = 1; from < text.size() && text[from] != 0 && line < kRowLines; ++line) {
            const std::size_t end = std::min(text.find_first_of(std::string_view("\n\0", 2), from), text.size());
            const int limit = std::min(start + kContinuationColumns, kRowColumns);
            int col = start;
            for (std::size_t i = from; i < end && col < limit; ++i) t.at(line, col++) = text[i];
            from = end < text.size() && text[end] == '\n' ? end + 1 : text.size();
            if (line == kRowLines - 1 && from < text.size())
                for (int i = 0; i < 2 && col < kRowColumns; ++i) t.at(line, col++) = '.';
        }
    }
    if (p.vrule && t.fill > 1)
        for (int line = 0; line <= t.deepestLine; ++line)
            if (t.at(line, t.fill - 1) == ' ') t.at(line, t.fill - 1) = '|';
    t.cellWidth = kNoCellWidth;
    p.line.clear();
    p.lineCols = 0;
    t.lineCount = 0;
}

void rowEnd(WordPage& p) {
    TableState& t = p.table;
    if (t.level == 1) {
        t.level = 2;
        if (p.textBox != 0) {
            p.at = p.anchor;
            t.leftCol = p.anchor.col;
        }
        drawRule(p, p.at.row);
        ++p.at.row;
    }
    t.fill = std::min(t.fill, kRowFill);
    p.at.col = t.leftCol;
    copyRowLines(p);
    t.deepestLine = t.cell = 0;
}

void tableEnd(WordPage& p) {
    TableState& t = p.table;
    drawRule(p, p.at.row);
    t.level = 0;
    if (p.at.row >= 50 && !p.deferredWalk) requestPageBreak(p);
    if (p.frameRow != 0 && !p.textBoxActive()) {
        p.at = p.frameReturn;
        t.leftCol = p.at.col;
        p.frameReturn = p.saved = {};
        p.textBox = 0;
    } else {
        ++p.at.row;
        p.at.col = t.leftCol = 0;
        p.frameReturn = p.saved = {p.at.row, 0};
    }
}

void walkDeferredTables(WordPage& p) {
    TableState& t = p.table;
    p.deferredWalk = true;
    for (int k = 1; t.rangeRead + 1 < t.ranges.size() && !p.full(); ++k) {
        const int from = t.ranges[t.rangeRead];
        const int to = t.ranges[t.rangeRead + 1];
        t.rangeRead += 2;
        if (!putByte(p, p.at.row + 1, 0, '[')) return;
        putText(p, p.at.row + 1, 0, tableMark("[Table%d]", k));
        p.at.row += 2;
        t.level = 0;
        t.inCell = false;
        walkBody(p, from, to);
    }
}

}  // namespace convert::ooxml

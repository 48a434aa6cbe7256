/*
 * Turns the stream into fixed-pitch text in one forward pass. run collects bytes in a segment
 * until a mark decides its fate: writeSegment copies it as ordinary text, or layRow places it on
 * the canvas and prints that line by line. The current definition index, m_t, carries over from
 * row to row and table to table, and the column arithmetic reads its edges, so moveDefinition has
 * to run before a row is measured. Picture anchors in ordinary text take the registered pictures
 * in order, and the index reached is returned.
 */
#include "convert/word/text_writer.h"

#include "convert/char_convert.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <string>

namespace convert::word {

namespace {

constexpr std::size_t kSegmentBytes = 9000;
constexpr std::size_t kLineSegmentBytes = 1000;
constexpr int kOutputSpare = 1000;
constexpr int kCanvasLines = 198;
constexpr int kCanvasColumns = 505;
constexpr int kMaxEdge = 400;
constexpr int kFallbackCellWidth = 20;
constexpr int kRowColumns = 120;
constexpr int kMinCellWidth = 9;
constexpr int kDefaultFrameWidth = 50;
constexpr int kMaxDefRow = kTableDefRows - 1;
constexpr int kMaxCells = kTableDefEntries - 3;  // entry 2 + i must stay inside a definition
constexpr int kPlainDefEdges = 50;

constexpr unsigned char kCellEnd = 7;
constexpr unsigned char kRowEnd = 6;
constexpr unsigned char kLastRow = 3;
constexpr unsigned char kUnformattedCell = 5;
constexpr unsigned char kCellParagraphEnd = 4;
constexpr unsigned char kPlainCell = 2;
constexpr unsigned char kFirstDefByte = 26;
// These 100 values are also ordinary text characters, so a byte counts as a definition only
// straight after code 3 or 6.
constexpr unsigned char kLastDefByte = 125;
constexpr unsigned char kPictureAnchor = 0x01;
constexpr unsigned char kDrawingAnchor = 0x08;
constexpr unsigned char kLineMark = 0x0B;
constexpr int kJpegPicture = 0x52;
constexpr int kPngPicture = 0x62;

bool isCellCode(unsigned char b) { return b >= kPlainCell && b <= kCellEnd; }
bool isDefByte(unsigned char b) { return b >= kFirstDefByte && b <= kLastDefByte; }

class Writer {
public:
    Writer(Conversion& c, const WordTextStream& s, std::vector<TableDef>& defs, int picStart)
        : m_c(c), m_s(s), m_defs(defs), m_picture(picStart),
          m_outEnd(static_cast<std::size_t>(std::max(c.settings.outdata - kOutputSpare, 0))), m_frame(c.htmlOpt == 1) {}
    int run();
    void dumpSource();

private:
    bool roomLeft() const { return m_c.out.pos < m_outEnd; }
    void put(unsigned char b) { m_c.out.put(static_cast<char>(b)); }
    void put(const std::string& text) { appendText(m_c.out, text); }
    void putRepeated(unsigned char b, int n) {
        for (int i = 0; i < n && roomLeft(); ++i) put(b);
    }
    TableDef& def() { return m_defs[static_cast<std::size_t>(m_t)]; }
    // Entry 1 is the left indent, entry 1 + c the start of cell c from cell 1 on, and entry 2 + c
    // its end; cell 0 starts at column 0 because the indent is printed apart.
    int edge(int i) { return i >= 0 && i < kTableDefEntries ? def()[static_cast<std::size_t>(i)] : 0; }
    int leftIndent() { return std::clamp(edge(1), 0, kMaxEdge); }
    int cellStart(int cell) {
        const int x0 = cell == 0 ? 0 : edge(1 + cell);
        return x0 < 0 || x0 > kMaxEdge ? kMaxEdge : x0;
    }
    // An end of 0, before the start or past 400 falls back to 20 columns. With zeroIsEdge, a cell
    // from 0 to 0 is empty instead, which drawing uses; clearing passes false, so x1 - 1 stays at
    // least 0.
    int cellEnd(int cell, bool zeroIsEdge) {
        const int x0 = cellStart(cell);
        const int x1 = edge(2 + cell);
        return (x1 == 0 && !zeroIsEdge) || x1 < x0 || x1 > kMaxEdge ? x0 + kFallbackCellWidth : x1;
    }
    void frameLine(int width);
    void moveDefinition(unsigned char code, std::size_t& i);
    void layRow(unsigned char code, std::size_t& i);
    void clearCanvasLine(int line);
    void closeTable();
    void writeSegment();

    Conversion& m_c;
    const WordTextStream& m_s;
    std::vector<TableDef>& m_defs;
    int m_picture;
    std::size_t m_outEnd;
    bool m_frame;

    std::string m_segment;
    bool m_tableOpen = false;
    bool m_frameDrawn = false;
    int m_t = 0;
    // Cell codes counted for the current row, its end code included: three cells and their row end
    // make 4.
    int m_cells = 0;
    int m_lastRowCells = 0;
    std::vector<std::array<unsigned char, kCanvasColumns>> m_canvas = std::vector<std::array<unsigned char, kCanvasColumns>>(kCanvasLines);
    int m_rowCells = 0;  // the cells the canvas is cleared for
};

void Writer::frameLine(int width) {
    if (m_frame) {
        putRepeated(' ', leftIndent());
        put('+');
        putRepeated('-', width - 1);
        put('+');
    }
    put("\r\n");
}

// The row's definition: the one its row-end code names, the next one, or
// even columns for a row without one.
void Writer::moveDefinition(unsigned char code, std::size_t& i) {
    if (code == kRowEnd || code == kLastRow) {
        if (i + 1 < m_s.size() && isDefByte(m_s[i + 1])) {
            const int d = m_s[++i] - kFirstDefByte;
            const int r = m_t % 100;
            // The byte gives only the index modulo 100, so the nearest index with that remainder
            // is taken: from 98, byte 28 means d = 2, which gives first 2, then 102.
            m_t += d - r;
            if (d >= r + 50) m_t -= 100;
            if (r >= d + 50) m_t += 100;
        } else {
            ++m_t;
        }
        m_t = std::clamp(m_t, 0, kMaxDefRow);
    } else if (code == kPlainCell) {
        // m_cells includes this code itself, so 4 means three columns of 120 / 3 = 40, with edges
        // 0, 40, 80, 120 and on written over the current definition.
        const int w = m_cells > 1 ? std::max(kRowColumns / (m_cells - 1), kMinCellWidth) : kRowColumns;
        for (int k = 1; k <= kPlainDefEdges; ++k) def()[static_cast<std::size_t>(k)] = (k - 1) * w;
    }
}

void Writer::clearCanvasLine(int line) {
    auto& row = m_canvas[static_cast<std::size_t>(line)];
    for (int cell = 0; cell < m_rowCells; ++cell) {
        const int x0 = cellStart(cell), x1 = cellEnd(cell, false);
        std::fill(row.begin() + x0, row.begin() + x1, ' ');
        if (m_frame) row[static_cast<std::size_t>(x1 - 1)] = '|';
    }
}

void Writer::layRow(unsigned char code, std::size_t& i) {
    moveDefinition(code, i);
    const int cells = std::min(m_cells, kMaxCells);
    if (!m_frameDrawn) {
        // With cells 4 the last drawn cell is cell 2, whose end is edge(4), so this is the table's
        // full width.
        int width = cells > 0 && cells < 100 ? edge(cells) : kDefaultFrameWidth;
        if (width < 0 || width > kMaxEdge) width = kMaxEdge;
        frameLine(width);
        m_frameDrawn = true;
    }
    m_rowCells = cells;
    clearCanvasLine(0);
    int line = 0, lastLine = 0, column = 0, cell = 0;
    int x0 = cellStart(0), x1 = cellEnd(0, false);
    bool leadPending = false;
    for (const char ch : m_segment) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b == kCellEnd || b == kRowEnd || b == kPlainCell) {
            ++cell;
            line = column = 0;
            leadPending = false;
            x0 = cellStart(std::min(cell, kMaxCells));
            x1 = cellEnd(std::min(cell, kMaxCells), false);
            continue;
        }
        if (b == '\r' || b == kCellParagraphEnd) {
            ++line;
            column = 0;
            leadPending = false;
            continue;
        }
        if (b < 0x20 || cell >= cells || line >= kCanvasLines) continue;
        while (lastLine < line) clearCanvasLine(++lastLine);
        m_canvas[static_cast<std::size_t>(line)][static_cast<std::size_t>(x0 + column)] = b;
        ++column;
        // A trail byte can have a lead byte's value, so the byte after a pending lead is not taken
        // for another lead.
        leadPending = !leadPending && IsSjisLeadByte(b);
        // In a cell from 0 to 40 text fills columns 0 to 37; a lead byte at 37 may still put its
        // trail at 38, and column 39 stays free for the bar.
        if ((x0 + column > x1 - 3 && !leadPending) || x0 + column > x1 - 2) {
            ++line;
            column = 0;
            leadPending = false;
        }
    }
    const int shown = std::max(cells - 1, 1);
    for (int l = 0; l <= lastLine && roomLeft(); ++l) {
        putRepeated(' ', leftIndent());
        put(m_frame ? '|' : ' ');
        for (int k = 0; k < std::min(shown, cells); ++k) {
            const int from = cellStart(k), to = cellEnd(k, true);
            for (int x = from; x < to; ++x) put(m_canvas[static_cast<std::size_t>(l)][static_cast<std::size_t>(x)]);
        }
        put("\r\n");
    }
    m_segment.clear();
    m_lastRowCells = m_cells;
    m_cells = 0;
}

void Writer::closeTable() {
    const int cells = m_lastRowCells;
    frameLine(cells > 0 && cells < 100 ? std::min(edge(cells), kMaxEdge * 10) : kDefaultFrameWidth);
    m_tableOpen = m_frameDrawn = false;
}

void Writer::writeSegment() {
    for (const char ch : m_segment) {
        const unsigned char b = static_cast<unsigned char>(ch);
        if (b == kDrawingAnchor) {
            put(0x81);
            put(0xA0);
        } else if (b == kPictureAnchor || b == 0) {
            // Past the registry the type is 0. A type 0 picture prints only a blank but still uses
            // up its index, and labels count from 1: index 0 gives [Image1].
            const int type = m_picture < kPictureEntries ? m_c.pictures.pic_type[static_cast<std::size_t>(m_picture)] : 0;
            ++m_picture;
            if (type == kJpegPicture || type == kPngPicture) {
                char label[32];
                std::snprintf(label, sizeof label, "[Image%d]%s", m_picture, type == kJpegPicture ? "JPG" : "PNG");
                put(label);
            } else if (type != 0) {
                put("[WorkSheet]");
            }
            put(' ');
        } else if (b == kLineMark) {
            put(0x81);
            put(0x9E);
        } else {
            put(b == 0x13 ? '#' : b == 0x14 ? '[' : b == 0x15 ? ']' : b);
        }
    }
    m_segment.clear();
}

int Writer::run() {
    unsigned char prev = 0;
    const std::size_t tableSegmentMax = m_c.doc_kind == kKindWord ? kSegmentBytes : kLineSegmentBytes;
    for (std::size_t i = 0; i < m_s.size() && roomLeft(); ++i) {
        const unsigned char b = m_s[i];
        if (m_segment.size() < kSegmentBytes) m_segment.push_back(static_cast<char>(b));
        // No row end can follow the last byte, so an unfinished row goes out byte for byte, with
        // no marks replaced and no columns laid.
        if (m_tableOpen && i + 1 == m_s.size()) {
            for (const char ch : m_segment) put(static_cast<unsigned char>(ch));
            m_segment.clear();
            break;
        }
        if (isCellCode(b)) {
            if (!m_tableOpen && b != kLastRow && b != kUnformattedCell) {
                m_tableOpen = true;
                m_cells = 0;
            }
            if (b != kCellParagraphEnd) ++m_cells;
            const bool rowCode = b == kPlainCell || b == kLastRow || b == kUnformattedCell || b == kRowEnd;
            // A row is laid only when its end code directly follows a cell end, a row end or a
            // line feed. Otherwise the definition byte is stepped over so that it does not turn up
            // as text.
            if ((prev == kRowEnd || prev == kCellEnd || prev == '\n') && rowCode) layRow(b, i);
            else if ((b == kRowEnd || b == kLastRow) && i + 1 < m_s.size() && isDefByte(m_s[i + 1])) ++i;
            if (b == kLastRow || b == kUnformattedCell) closeTable();
        } else if (!m_tableOpen) {
            if (b == '\r' || b == '\n' || b == 0 || m_segment.size() >= kLineSegmentBytes) writeSegment();
        } else if (m_segment.size() >= tableSegmentMax) {
            // Too much text without a row end: it is written as ordinary text and the table is
            // given up without a bottom line.
            writeSegment();
            m_tableOpen = m_frameDrawn = false;
        }
        prev = b;
    }
    if (!m_tableOpen) writeSegment();
    return m_picture;
}

// Codes below 9 show as @ and a digit, 7 as @7. A stream without storage has size 0, so the loop
// never divides by a zero line length.
void Writer::dumpSource() {
    const int lineBytes = m_s.lineBytes();
    for (std::size_t i = 0; i < m_s.size() && roomLeft(); ++i) {
        if (i % static_cast<std::size_t>(lineBytes) == 0) {
            char head[32];
            std::snprintf(head, sizeof head, "\r\n[%4d:]\r\n", static_cast<int>(i / static_cast<std::size_t>(lineBytes)));
            put(head);
        }
        const unsigned char b = m_s[i];
        if (b < 9) {
            put('@');
            put(static_cast<unsigned char>('0' + b));
        } else {
            put(b);
        }
    }
    put("<<");
}

}  // namespace

int WriteWordTextStream(Conversion& c, const WordTextStream& stream, std::vector<TableDef>& defs, int picStart) {
    Writer writer(c, stream, defs, picStart);
    if (c.settings.src_view == 2 && c.doc_kind == kKindWord) {
        writer.dumpSource();
        return 0;
    }
    return writer.run();
}

}  // namespace convert::word

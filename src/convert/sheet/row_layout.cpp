#include "convert/sheet/row_layout.h"

#include "convert/char_convert.h"

#include <algorithm>
#include <cstring>

namespace convert::sheet {

namespace {

constexpr std::uint8_t kLineBreak = 0x0B;
constexpr int kGridSpare = 10;
constexpr int kNarrowWidth = 2;
constexpr int kNarrowLines = 10;
// The two planes after the characters: how many positions a place holds,
// and its marks.
constexpr int kBookPlanes = 2;
constexpr std::uint8_t kJoined = 1;  // the text goes on into the next column
constexpr std::uint8_t kNumber = 2;  // right-aligned

bool keepsToItsColumn(std::uint8_t byte) { return byte >= 0x1C && byte <= 0x1F; }

}  // namespace

RowLayout::RowLayout(CellStore& store, char separator, codecs::text::TextSink& out, int limit)
    : m_store(store), m_separator(separator), m_out(out), m_limit(limit), m_planes(std::max(store.gridCount - kBookPlanes, 0)) {}

void RowLayout::setColumns(int columns) {
    m_columns = std::max(columns, 1);
    m_maxLines = std::max((m_store.gridSize - kGridSpare) / m_columns, 0);
    const ColumnWidths& widths = *m_store.col_widths;
    for (int c = 0; c < kWidthBytes; ++c) m_widths[static_cast<std::size_t>(c)] = std::min<int>(widths[0][c], m_planes);
    // The grid is read by place numbers of the new column count.
    m_dirty = m_maxLines;
}

int RowLayout::filled(int line, int col) const {
    return line < m_maxLines ? m_store.layout_grid(m_planes)[placeOf(line, col)] : 0;
}

void RowLayout::clearLines(int lines) {
    const std::size_t places = static_cast<std::size_t>(std::min(lines, m_maxLines)) * m_columns;
    if (places == 0) return;
    std::memset(m_store.layout_grid(m_planes), 0, places);
    std::memset(m_store.layout_grid(m_planes + 1), 0, places);
}

// The cells of the layout columns; returns how many the row has.
int RowLayout::splitCells(const std::uint8_t* row, int length) {
    int cells = 0;
    int begin = 0;
    while (cells < m_columns) {
        const void* tab = begin < length ? std::memchr(row + begin, kCellEnd, static_cast<std::size_t>(length - begin)) : nullptr;
        const int end = tab ? static_cast<int>(static_cast<const std::uint8_t*>(tab) - row) : length;
        m_cells[static_cast<std::size_t>(cells++)] = {begin, end};
        if (!tab) break;
        begin = end + 1;
    }
    return cells;
}

// The last column a text of column `col` may go on into: up to the next
// filled cell, or the last layout column when none follows.
int RowLayout::runEnd(int col, int cells) const {
    for (int next = col + 1; next < cells; ++next) {
        const Span& span = m_cells[static_cast<std::size_t>(next)];
        if (span.end > span.begin) return next - 1;
    }
    return m_columns - 1;
}

void RowLayout::put(int line, int col, std::uint8_t byte) {
    const std::size_t place = placeOf(line, col);
    std::uint8_t& count = m_store.layout_grid(m_planes)[place];
    m_store.layout_grid(count)[place] = byte;
    ++count;
}

// A text without line breaks that fits the rest of its column's first
// line, as nearly every cell does: its bytes go there one after another,
// which is what the general walk below does for it, less the search for
// room before each byte.
bool RowLayout::placeOnFirstLine(int col, const std::uint8_t* text, int length, bool number) {
    if (m_maxLines < 1 || length > width(col) - filled(0, col) || std::memchr(text, kLineBreak, static_cast<std::size_t>(length)))
        return false;
    const std::size_t place = placeOf(0, col);
    std::uint8_t& count = m_store.layout_grid(m_planes)[place];
    // The grid's stride is read once: the compiler cannot know the byte
    // stores leave it as it is.
    const std::size_t stride = static_cast<std::size_t>(m_store.gridSize);
    std::uint8_t* at = m_store.layout_grid(count) + place;
    for (int i = 0; i < length; ++i) at[static_cast<std::size_t>(i) * stride] = text[i];
    count = static_cast<std::uint8_t>(count + length);
    if (number && length > 0) m_store.layout_grid(m_planes + 1)[place] |= kNumber;
    m_used = std::max(m_used, length > 0 ? 1 : 0);
    return true;
}

void RowLayout::placeCell(int col, const std::uint8_t* text, int length, bool number, int last) {
    if (placeOnFirstLine(col, text, length, number)) return;
    const int lines = width(col) <= kNarrowWidth ? std::min(kNarrowLines, m_maxLines) : m_maxLines;
    bool joinable = !number;
    int line = 0;
    int at = col;
    for (int i = 0; i < length;) {
        std::uint8_t byte = text[i];
        if (byte == kLineBreak) {
            if (i + 1 < length) {
                ++line;
                at = col;
                ++i;
                continue;
            }
            byte = ' ';
        }
        if (keepsToItsColumn(byte)) joinable = false;
        const int size = IsSjisLeadByte(byte) && i + 1 < length ? 2 : 1;
        while (line < lines && filled(line, at) + size > width(at)) {
            if (joinable && at < last) {
                m_store.layout_grid(m_planes + 1)[placeOf(line, at)] |= kJoined;
                ++at;
            } else {
                ++line;
                at = col;
            }
        }
        if (line >= lines) return;
        put(line, at, byte);
        if (size == 2) put(line, at, text[i + 1]);
        if (number) m_store.layout_grid(m_planes + 1)[placeOf(line, at)] |= kNumber;
        m_used = std::max(m_used, line + 1);
        i += size;
    }
}

namespace {

// Writes straight into a buffer known to have room for the whole line,
// which spares the capacity check of each byte.
struct RoomyWriter {
    char* at;
    void put(char byte) { *at++ = byte; }
};

}  // namespace

// What a line shows in one column: `count` bytes from `first`, `step`
// apart, and the place's marks. Taken into locals before the bytes are
// written, since the compiler cannot know that they leave it as it is.
struct ColumnBytes {
    const std::uint8_t* first = nullptr;
    std::size_t step = 0;
    int count = 0;
    std::uint8_t marks = 0;
};

// One line of the grid: each place's bytes lie down the planes.
struct RowLayout::GridLine {
    const std::uint8_t* places;  // plane 0 of the line's first place; null past the grid
    std::size_t stride;
    std::size_t countPlane;
    ColumnBytes column(int col) const {
        if (!places) return {};
        const std::uint8_t* place = places + col;
        return {place, stride, place[countPlane * stride], place[(countPlane + 1) * stride]};
    }
};

// The first line of a row whose cells all stay in it, from the row itself.
struct RowLayout::RowLine {
    const std::array<Placed, kWidthBytes>& placed;
    ColumnBytes column(int col) const {
        const Placed& cell = placed[static_cast<std::size_t>(col)];
        return {cell.text, 1, cell.length, cell.marks};
    }
};

template <typename Line, typename Writer>
void RowLayout::writeLineTo(const Line& line, Writer& out) {
    const int columns = m_columns;
    const char separator = m_separator;
    int heldBack = 0;
    for (int col = 0; col < columns; ++col) {
        const ColumnBytes cell = line.column(col);
        const int count = cell.count;
        const std::uint8_t marks = cell.marks;
        const int blanks = width(col) - count;
        if (marks & kNumber)
            for (int i = 0; i < blanks; ++i) out.put(' ');
        for (int k = 0; k < count; ++k) out.put(static_cast<char>(cell.first[static_cast<std::size_t>(k) * cell.step]));
        if (marks & kJoined) {
            heldBack += blanks + 1;
            continue;
        }
        if (!(marks & kNumber))
            for (int i = 0; i < blanks; ++i) out.put(' ');
        for (; heldBack > 0; --heldBack) out.put(' ');
        out.put(separator);
    }
    out.put('\r');
    out.put('\n');
}

template <typename Line>
void RowLayout::writeLine(const Line& line) {
    // A line holds at most each column's places (a byte's count and the
    // widths stay below 256), a separator each and the line end.
    const std::size_t longest = static_cast<std::size_t>(m_columns) * (kWidthBytes + 1) + 2;
    if (m_out.pos + longest + 1 < m_out.cap) {
        RoomyWriter out{m_out.buf + m_out.pos};
        writeLineTo(line, out);
        m_out.pos = static_cast<std::size_t>(out.at - m_out.buf);
    } else {
        writeLineTo(line, m_out);
    }
    if (m_out.pos > static_cast<std::size_t>(std::max(m_limit, 0))) m_out.pos = static_cast<std::size_t>(std::max(m_limit, 0));
    if (m_out.cap > 0) m_out.buf[m_out.pos] = 0;
}

RowLayout::Placed RowLayout::cellText(const std::uint8_t* row, int col, int cells) const {
    if (col >= cells) return {};
    const Span& span = m_cells[static_cast<std::size_t>(col)];
    Placed cell{row + span.begin, span.end - span.begin, 0};
    if (cell.length == 0 || width(col) == 0) return {};
    if (cell.text[0] == static_cast<std::uint8_t>(kNumberMark) && cell.length >= 2) {
        cell.text += 2;
        cell.length -= 2;
        cell.marks = kNumber;
    }
    return cell;
}

// Whether every cell of the row fits the rest of its column's first line
// and the row has no line break, as nearly every row: then each cell goes
// there whole, no text goes on into a neighbour, and the row is that one
// line.
bool RowLayout::fitsFirstLine(const std::uint8_t* row, int length, int cells) {
    if (m_maxLines < 1 || std::memchr(row, kLineBreak, static_cast<std::size_t>(length))) return false;
    for (int col = 0; col < m_columns; ++col) {
        Placed cell = cellText(row, col, cells);
        if (cell.length > width(col)) return false;
        if (cell.length == 0) cell.marks = 0;
        m_placed[static_cast<std::size_t>(col)] = cell;
    }
    return true;
}

void RowLayout::writeRow(const std::uint8_t* row, int length) {
    const int cells = splitCells(row, length);
    if (fitsFirstLine(row, length, cells)) {
        // The grid is left as it is: the next row laid out there clears it.
        writeLine(RowLine{m_placed});
        return;
    }
    clearLines(m_dirty);
    m_used = 0;
    for (int col = 0; col < cells; ++col) {
        const Placed cell = cellText(row, col, cells);
        if (!cell.text) continue;
        const bool number = cell.marks == kNumber;
        placeCell(col, cell.text, cell.length, number, number ? col : runEnd(col, cells));
    }
    m_dirty = m_used;
    const int lines = std::max(m_used, 1);
    const std::size_t stride = static_cast<std::size_t>(m_store.gridSize);
    for (int line = 0; line < lines; ++line)
        writeLine(GridLine{line < m_maxLines ? m_store.layout_grid(0) + placeOf(line, 0) : nullptr, stride, static_cast<std::size_t>(m_planes)});
}

}  // namespace convert::sheet

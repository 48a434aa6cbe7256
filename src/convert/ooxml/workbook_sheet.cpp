/*
 * Moves one worksheet's text into the cell store in two passes: readColumnWidths handles the part
 * before the cell data, then SheetWalk goes through rows and cells. A row tag sets the row, a cell
 * tag the column, type and format, and a value tag inside an open cell stores one entry from that
 * state. storeEntry writes the entry at the current index and place() adds its position and
 * advances the index. The index runs on from sheet to sheet, and the walk stops once it reaches
 * the capacity. Styles and shared strings must already be in the tables.
 */
#include "convert/ooxml/workbook_sheet.h"

#include "convert/char_convert.h"
#include "convert/ooxml/xml_token.h"

#include <algorithm>
#include <cstring>

namespace convert::ooxml {

namespace {

constexpr int kMaxRow = 1048576;
constexpr int kMaxColumn = 16384;
constexpr int kFormulaTextChars = 99;
constexpr char kLineMark = 0x0B;  // the in-cell line break of the cell store

// The position is taken by value, so each lookup starts at the same place and attribute order does
// not matter.
int scan(std::string_view token, std::string_view text, std::size_t from, int mode) {
    int pos = static_cast<int>(from);
    return ScanXmlToken(token, text, &pos, mode);
}

// Just after the '>' that ends the tag the position is in.
std::size_t afterTag(std::string_view text, std::size_t from) {
    int pos = static_cast<int>(from);
    ScanXmlToken({}, text, &pos, kScanSkipTag);
    // The cap keeps a tag that never ends from giving a position beyond the text; value() then
    // sees the end and stores nothing.
    return std::min(static_cast<std::size_t>(pos), text.size());
}

// A width in characters from the file's width: two more, and a tenth more
// above ten (8.43 gives 10, 13.5 gives 16, 20 gives 24).
int shownWidth(int w) {
    // Zero stays zero instead of becoming 2, so an absent default width can be told from a real
    // one.
    if (w <= 0) return 0;
    w += 2;
    // The cap fits the width into a byte: 250 becomes 252, then 277, and is held at 255.
    return std::min(w > 10 ? w + w / 10 : w, 255);
}

void readColumnWidths(std::string_view text, std::uint8_t* widths) {
    for (std::size_t i = text.find('<'); i != std::string_view::npos; i = text.find('<', i + 1)) {
        // Widths stand before the cell data, so the scan need not run over the cells.
        if (startsAt(text, i, "<sheetData")) return;
        if (startsAt(text, i, "<sheetFormatPr")) {
            const int w = shownWidth(scan("defaultColWidth=\"", text, i + 14, kScanNumber));
            // The element precedes the col elements in a worksheet, so their own widths overwrite
            // this default.
            if (w > 0) std::fill(widths + 1, widths + 255, static_cast<std::uint8_t>(w));
        } else if (startsAt(text, i, "<col ")) {
            int first = scan("min=\"", text, i + 4, kScanNumber);
            // A range that reaches past the table is cut: min 3 and max 16384 fill columns 3 to
            // 255. One that starts beyond 255 is dropped by setting first to 0.
            const int last = std::min(scan("max=\"", text, i + 4, kScanNumber), 255);
            if (first > 255) first = 0;
            int w = shownWidth(scan("width=\"", text, i + 4, kScanNumber));
            // A hidden column is stored with width 0 whatever its width attribute says; the value
            // counts as true when it begins with 1 or t.
            int pos = static_cast<int>(i + 4);
            if (ScanXmlToken("hidden=\"", text, &pos, kScanMove) && static_cast<std::size_t>(pos) < text.size() &&
                (text[static_cast<std::size_t>(pos)] == '1' || text[static_cast<std::size_t>(pos)] == 't'))
                w = 0;
            if (first > 0 && last >= first) std::fill(widths + first, widths + last + 1, static_cast<std::uint8_t>(w));
        }
    }
}

// Shared strings are t="s", formula texts t="str"; numbers and every other type are Other and go
// to renderCellValue.
enum class CellType { Other, SharedString, FormulaText };

struct OpenCell {
    // False outside a cell and after an empty cell tag, which makes the walk ignore value and text
    // tags there.
    bool open = false;
    CellType type = CellType::Other;
    CellFormat format;
};

class SheetWalk {
public:
    SheetWalk(std::string_view text, int n, SheetReading& r) : m_text(text), m_n(n), m_r(r) {}
    void run();

private:
    void row(std::size_t i);
    std::size_t cell(std::size_t i);
    void value(std::size_t i, bool textElement);
    void sharedString(std::size_t from);
    void formulaText(std::size_t from);
    void put(const CellValueText& v) { storeEntry(m_r.store, m_r.index, v.text, v.length, v.planes, v.code); }
    void place();

    std::string_view m_text;
    const int m_n;
    SheetReading& m_r;
    int m_row = 0, m_col = 0;
    OpenCell m_cell;
};

// One pass over the tags; the byte after '<' picks the tests, so most
// tags cost one comparison.
void SheetWalk::run() {
    // A reference into the tables, so the last row is kept up to date even when the walk ends
    // early at the capacity.
    int& lastRow = m_r.tables.sheet_last_row[static_cast<std::size_t>(m_n)];
    lastRow = 0;
    const std::size_t size = m_text.size();
    for (std::size_t i = m_text.find('<'); i != std::string_view::npos && m_r.index < m_r.capacity; i = m_text.find('<', i + 1)) {
        const char kind = i + 1 < size ? m_text[i + 1] : '\0';
        const char next = i + 2 < size ? m_text[i + 2] : '\0';
        switch (kind) {
        case 'r':
            if (!startsAt(m_text, i, "<row")) break;
            row(i);
            lastRow = std::max(lastRow, m_row);
            break;
        case 'c':
            // The test on the next character keeps out longer names such as cols. cell() returns
            // the position after the tag, and one less lets the loop find a '<' standing right
            // there.
            if (next == ' ' || next == '>' || next == '/') i = cell(i) - 1;
            break;
        case 'v':
        case 't':
            if (!m_cell.open || (next != ' ' && next != '>')) break;
            value(i, kind == 't');
            lastRow = std::max(lastRow, m_row);
            break;
        case '/':
            if (next == 'c') {
                m_cell.open = false;
                m_cell.type = CellType::Other;
            } else if (startsAt(m_text, i, "</sheetData")) {
                // Whatever follows the cell data is not searched for values.
                return;
            }
            break;
        default:
            break;
        }
    }
}

void SheetWalk::row(std::size_t i) {
    // The leading space keeps an attribute whose name merely ends in r from being taken. A row
    // without number follows the one before: after row 4 comes row 5.
    const int r = scan(" r=\"", m_text, i + 4, kScanNumber);
    m_row = std::min(r > 0 ? r : m_row + 1, kMaxRow);
    m_col = 0;
}

// The cell's attributes r, s and t, read in one pass up to the end of its
// tag; returns the position after the tag.
std::size_t SheetWalk::cell(std::size_t i) {
    // Counting on comes first and a reference then overrides it, so a cell without one lands right
    // of its predecessor.
    m_col = std::min(m_col + 1, kMaxColumn);
    m_cell = OpenCell{true, CellType::Other, CellFormat{}};
    const std::size_t size = m_text.size();
    std::size_t p = i + 2;
    for (; p < size && m_text[p] != '>'; ++p) {
        // Matches a space, one letter, '=' and a quote; attributes with longer names fail here and
        // are passed over character by character.
        if (m_text[p] != ' ' || p + 4 >= size || m_text[p + 2] != '=' || m_text[p + 3] != '"') continue;
        int value = static_cast<int>(p + 4);
        switch (m_text[p + 1]) {
        case 'r':
            // Just the letters of the reference are used, so "BC12" gives column 55; the row is
            // the one the row tag set.
            if (const int column = ParseXmlNumber(m_text, &value, true); column > 0) m_col = std::min(column, kMaxColumn);
            break;
        case 's': {
            int builtInId = -1;
            m_cell.format = cellFormatOf(m_r.tables, ParseXmlNumber(m_text, &value, false), &builtInId);
            // The count goes up for each such cell, but only the first one fills in the id and
            // place.
            if (builtInId >= 0 && isUnsupportedBuiltIn(builtInId) && m_r.unsupported.count++ == 0)
                m_r.unsupported = {1, builtInId, m_n, m_row, m_col};
            break;
        }
        case 't':
            if (m_text[p + 4] == 's') m_cell.type = p + 5 < size && m_text[p + 5] == '"' ? CellType::SharedString
                                                  : p + 5 < size && m_text[p + 5] == 't' ? CellType::FormulaText
                                                                                           : CellType::Other;
            break;
        default:
            break;
        }
        // Together with the loop's own step this moves to the first character of the attribute's
        // value.
        p += 3;
    }
    if (p > i + 2 && m_text[p - 1] == '/') m_cell.open = false;  // an empty cell
    return std::min(p + 1, size);
}

void SheetWalk::value(std::size_t i, bool textElement) {
    std::size_t from = i + 3;
    // A tag with attributes, such as one that preserves spaces, has its text start after its '>',
    // not at a fixed distance.
    if (m_text[i + 2] == ' ') from = afterTag(m_text, i + 2);
    if (from >= m_text.size()) return;
    if (m_cell.type == CellType::SharedString && !textElement) sharedString(from);
    else if (m_cell.type == CellType::FormulaText) formulaText(from);
    else put(renderCellValue(m_text.data() + from, textElement ? ValueElement::InlineText : ValueElement::Value, m_cell.format, m_r.values));
    // Has to follow the store call: both use the current index, and place() advances it.
    place();
}

// The string the value indexes, entities of the pool decoded and line
// breaks as the cell store's line mark; past the table an empty text.
void SheetWalk::sharedString(std::size_t from) {
    int pos = static_cast<int>(from);
    const int index = ParseXmlNumber(m_text, &pos, false);
    const WorkbookTables& t = m_r.tables;
    const std::string& pool = t.sst_pool;
    // Keeps n below both n_char and kValueChars, so the buffer still has room for the space that
    // may be added at the end.
    const int limit = std::min(m_r.values.n_char - 1, kValueChars - 1);
    char text[kValueChars + 2];
    int n = 0;
    if (index >= 0 && static_cast<std::size_t>(index) < t.sst_offsets.size()) {
        std::size_t k = static_cast<std::size_t>(t.sst_offsets[static_cast<std::size_t>(index)]);
        while (k < pool.size() && pool[k] != kStringEnd && pool[k] != 0 && n < limit) {
            const char c = pool[k];
            // The decoded character is written straight to text[n]; when no entity stands here the
            // place is still free for the branches below. Decoding happens once: "&amp;lt;" gives
            // "&lt;".
            if (const int entity = basicEntityAt(pool, k, &text[n])) {
                ++n;
                k += static_cast<std::size_t>(entity);
            } else if (c == '\r' || c == '\n') {
                text[n++] = kLineMark;
                k += k + 1 < pool.size() && pool[k + 1] == '\n' ? 2 : 1;
            } else if (IsSjisLeadByte(static_cast<unsigned char>(c)) && k + 1 < pool.size()) {
                // A two-byte character that does not fit whole is left out, so the text cannot end
                // in half of one.
                if (n + 2 > limit) break;
                text[n++] = c;
                text[n++] = pool[k + 1];
                k += 2;
            } else {
                text[n++] = c == '\t' ? ' ' : c;
                ++k;
            }
        }
        // With n_char at 20, a text of 16 bytes or more gets one trailing space.
        if (n > 0 && n >= m_r.values.n_char - 4) text[n++] = ' ';
    }
    // The length and the code count one more than the text: 5 bytes give length 6 and code 1006,
    // an index past the table gives 1 and 1001.
    storeEntry(m_r.store, m_r.index, text, n, n + 1, 1000 + n + 1);
}

void SheetWalk::formulaText(std::size_t from) {
    const std::size_t end = std::min(m_text.find('<', from), m_text.size());
    // Without the floor at 0 a negative limit would turn into a huge unsigned length. Unlike
    // shared strings, 5 bytes give length 5 and code 1005, and entities are copied undecoded.
    const int n = static_cast<int>(std::min<std::size_t>({end - from, kFormulaTextChars, static_cast<std::size_t>(std::max(m_r.values.n_char - 1, 0))}));
    storeEntry(m_r.store, m_r.index, m_text.data() + from, n, n, 1000 + n);
}

void SheetWalk::place() {
    const auto at = static_cast<std::size_t>(m_r.index);
    CellStore& s = m_r.store;
    // Rows, columns and sheets count from 0 in the store: cell B4 of sheet2.xml gets row 3, column
    // 1, sheet 1. A cell before the first row tag is held at row 0.
    s.cell_row[at] = std::max(m_row - 1, 0);
    s.cell_col[at] = std::max(m_col - 1, 0);
    s.cell_slot[at] = m_r.index;
    s.cell_sheet[at] = m_n - 1;
    ++m_r.index;
}

}  // namespace

void storeEntry(CellStore& store, int index, const char* text, int length, int cellLen, int code) {
    const auto slot = static_cast<std::size_t>(index);
    // Text is stored by planes, byte k of every entry in plane k + 1: "AB" puts A in plane 1, B in
    // plane 2 and zero in plane 3. Longer texts are cut so that the zero still has a plane;
    // planeCount must be at least 2.
    const int kept = std::clamp(length, 0, store.planeCount - 2);
    for (int k = 0; k < kept; ++k) store.cell_text(k + 1)[slot] = static_cast<std::uint8_t>(text[k]);
    if (kept + 1 < store.planeCount) store.cell_text(kept + 1)[slot] = 0;
    // The length is held to a byte while the code is not: a shared string of 299 bytes has length
    // 255 but code 1300.
    store.cell_len()[slot] = static_cast<std::uint8_t>(std::clamp(cellLen, 0, 255));
    store.cell_code[slot] = code;
}

void readWorksheet(std::string_view text, int n, SheetReading& r) {
    // Widths are kept under the sheet number n itself, whereas cell_sheet holds n - 1.
    readColumnWidths(text, (*r.store.col_widths)[static_cast<std::size_t>(n)].data());
    SheetWalk(text, n, r).run();
}

}  // namespace convert::ooxml

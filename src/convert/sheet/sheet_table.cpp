/*
 * Walks the cells once in store order and turns them into table lines. takeCell gathers one row's
 * cells in row_buf, parted by TABs, and endRow hands the finished row to RowLayout, which writes
 * into the same sink as the headings and gaps. An open row therefore has to be closed before a
 * heading or gap is written, or the text would come out in the wrong order. run sets the widths
 * before the first row, startSheet renews them for later sheets, and read_stop, set by poll, ends
 * the walk.
 */
#include "convert/sheet/sheet_table.h"

#include "convert/char_convert.h"
#include "convert/sheet/cell_codes.h"
#include "convert/sheet/output_limit.h"
#include "convert/sheet/row_layout.h"
#include "convert/sheet/sheet_names.h"
#include "convert/sheet/sheet_numbers.h"
#include "convert/sheet/sheet_widths.h"

#include "platform/vk_codes.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>
#include <string>

namespace convert::sheet {

namespace {

constexpr int kOutputReserve = 1000;
constexpr int kProgressCells = 1000;
constexpr int kPollEvery = 256;
constexpr int kHeadOnlyRows = 20;
constexpr int kFirstColumns = 5;   // a row is laid out over at least 6 columns
constexpr int kLastColumn = kWidthBytes - 1;
constexpr int kHeadingHyphens = 63;
constexpr int kEndHyphens = 67;
constexpr int kBlankLinesUpTo = 9;
constexpr int kGapLineUpTo = 254;
constexpr int kEndBreaks = 11;
constexpr int kXlsxOverSheet = 257;
// A text of codes 1-999 may not start with this mark either.
constexpr std::uint8_t kShortTextMark = 0x1E;
constexpr int kMaxTextBytes = 512;  // n_char is at most 510

char separatorOf(int htmlOpt) { return htmlOpt == 1 ? '|' : htmlOpt == 2 ? '\x08' : ' '; }

// The bytes of a cut text that are kept: a lead byte whose trail was cut
// goes too.
int keptLength(const std::uint8_t* text, int length) {
    int i = 0;
    while (i < length) {
        const int size = IsSjisLeadByte(text[i]) ? 2 : 1;
        // With 5 bytes and a lead byte at index 4, the pair would need 6, so 4 are kept.
        if (i + size > length) break;
        i += size;
    }
    return i;
}

class TableWriter {
public:
    TableWriter(Conversion& c, int count)
        : m_c(c), m_store(c.cells), m_out(c.out), m_count(count), m_xlsx(c.doc_kind == kKindXlsx),
          m_layout(c.cells, separatorOf(c.htmlOpt), c.out, outputLimit(c)) {}
    void run();

private:
    int outdata() const { return outputLimit(m_c); }
    void poll(int i);
    void takeCell(int i);
    void addByte(std::uint8_t byte);
    void addTabsTo(int col);
    void addText(int slot, int code);
    void addNumber(int slot, int n);
    void endRow();
    void gap(int rows);
    void startSheet(int shown);
    void setUpWidths(int shown, bool first);
    void end(bool closed);

    Conversion& m_c;
    CellStore& m_store;
    codecs::text::TextSink& m_out;
    const int m_count;
    const bool m_xlsx;
    RowLayout m_layout;
    // The highest sheet number met as the cells store it; m_shown holds the number as the headings
    // show it.
    int m_sheet = 0;
    int m_row = 0;
    int m_col = 0;
    // Grows with the cells of a sheet and starts again with the next, so a row is at least as wide
    // as those before it in its sheet.
    int m_largestCol = kFirstColumns;
    int m_shown = 1;
    int m_rowLength = 0;
    bool m_rowOpen = false;
};

// At every 256th cell of a large store: the progress text and the keys.
void TableWriter::poll(int i) {
    if (m_count <= kProgressCells || m_c.settings.head_only) return;
    m_c.showStatus("Making Table  " + std::to_string(i / kPollEvery) + "/" + std::to_string(m_count / kPollEvery) +
                   "   (Push ESC to stop, Up/Down to skip)");
    // This stops at once, while an ESC that arrives through takeKey asks first. Either way end
    // then runs with `closed` false and leaves out the closing lines.
    if (m_c.escPressed()) {
        m_c.read_stop = 1;
        return;
    }
    const int key = m_c.takeKey();
    if (key == platform::VK_UP || key == platform::VK_DOWN) m_c.read_stop = 1;
    if (key == platform::VK_ESCAPE && m_c.askYesNo(res::LoadStr(res::kStrAbortQuestion))) {
        m_c.esc_abort = true;
        m_c.read_stop = 1;
    }
}

void TableWriter::addByte(std::uint8_t byte) {
    if (m_rowLength < static_cast<int>(m_store.row_buf.size())) m_store.row_buf[static_cast<std::size_t>(m_rowLength++)] = byte;
}

void TableWriter::addTabsTo(int col) {
    // m_col counts the TABs of the row so far: going from column 1 to 3 adds two. A column not
    // beyond m_col adds none, and its text joins the cell in progress.
    for (; m_col < col; ++m_col) addByte(kCellEnd);
}

// A text up to its zero, at most min(its bound, n_char - 2) bytes; a cut
// one ends in "..". A TAB inside would end the cell: it shows as a blank.
void TableWriter::addText(int slot, int code) {
    std::uint8_t& first = m_store.cell_text(1)[slot];
    // RowLayout would take a leading 0x1F for a number and skip two bytes. The blank goes into the
    // store itself, not into a copy.
    if (first == static_cast<std::uint8_t>(kNumberMark) || (code < kLongTextBase && first == kShortTextMark)) first = ' ';
    const int bound = code < kLongTextBase ? code : code - kLongTextBase;
    // The upper bound of planeCount - 2 keeps the look at the byte after the limit, which tells
    // whether the text is cut, inside the last plane.
    const int limit = std::clamp(std::min({bound, m_store.n_char - 2, kMaxTextBytes}), 0, m_store.planeCount - 2);
    // Character k lies in plane k + 1: down the planes by their stride.
    const std::uint8_t* column = m_store.cell_text(1) + slot;
    const std::size_t stride = static_cast<std::size_t>(m_store.planeSize);
    std::uint8_t text[kMaxTextBytes];
    int length = 0;
    while (length < limit && column[static_cast<std::size_t>(length) * stride] != 0) {
        text[length] = column[static_cast<std::size_t>(length) * stride];
        ++length;
    }
    // With a limit of 10, a text of exactly 10 bytes and a zero stays whole; one of 11 keeps up to
    // 10 and gets the dots.
    const bool cut = length == limit && column[static_cast<std::size_t>(limit) * stride] != 0;
    if (cut) length = keptLength(text, length);
    const int room = std::min(length, static_cast<int>(m_store.row_buf.size()) - m_rowLength);
    std::uint8_t* row = m_store.row_buf.data() + m_rowLength;
    for (int i = 0; i < room; ++i) row[i] = text[i] == kCellEnd ? ' ' : text[i];
    m_rowLength += std::max(room, 0);
    if (cut) {
        addByte('.');
        addByte('.');
    }
}

void TableWriter::addNumber(int slot, int n) {
    n = std::min(n, m_store.planeCount - 1);
    addByte(kNumberMark);
    addByte(static_cast<std::uint8_t>(kNumberLengthBase + n));
    // Character k lies in plane k + 1; the bytes past the row's room are
    // dropped, as addByte drops them.
    const std::uint8_t* column = m_store.cell_text(1) + slot;
    const std::size_t stride = static_cast<std::size_t>(m_store.planeSize);
    const int room = std::clamp(n, 0, static_cast<int>(m_store.row_buf.size()) - m_rowLength);
    std::uint8_t* row = m_store.row_buf.data() + m_rowLength;
    for (int k = 0; k < room; ++k) {
        const std::uint8_t byte = column[static_cast<std::size_t>(k) * stride];
        // Blanks keep the number at its n positions, and a TAB left in would end the cell early.
        row[k] = byte == 0 || byte == kCellEnd ? ' ' : byte;
    }
    m_rowLength += room;
}

void TableWriter::endRow() {
    // A row whose last cell is in column 2 gets three more TABs when the largest column is 5,
    // which makes 6 cells. m_col is left there; takeCell or startSheet sets it back.
    addTabsTo(m_largestCol);
    m_layout.writeRow(m_store.row_buf.data(), m_rowLength);
    m_rowLength = 0;
    m_rowOpen = false;
}

// The empty rows before a row `rows` further down.
void TableWriter::gap(int rows) {
    // A step of 4 rows leaves 3 empty ones, written as three blank lines; a step of 12 gives one
    // line naming 11. Above 254 empty rows nothing is written.
    const int empty = rows - 1;
    if (empty >= 1 && empty <= kBlankLinesUpTo)
        for (int i = 0; i < empty; ++i) appendText(m_out, std::string(16, ' ') + "\r\n");
    else if (empty > kBlankLinesUpTo && empty <= kGapLineUpTo)
        appendText(m_out, "\r\n#-------------" + padded(empty, 3) + "Line -------------#\r\n\r\n");
}

void TableWriter::setUpWidths(int shown, bool first) {
    if (shown < 1 || shown >= kWidthSheets) return;  // the former sheet's layout serves
    // setColumns copies row 0 of the widths, so it has to run again after they are set up for
    // another sheet.
    m_layout.setColumns(setUpSheetWidths(*m_store.col_widths, shown, first, m_c.settings.col_width));
}

void TableWriter::startSheet(int shown) {
    std::string heading = "\r\n\r\n" + sheetBracket("", shown);
    if (hasNameEntry(shown)) heading += shownSheetName(m_store.sheet_names[static_cast<std::size_t>(shown - 1)]).text;
    appendText(m_out, heading + std::string(kHeadingHyphens, '-') + "\r\n \r\n");
    m_shown = shown;
    m_row = m_col = 0;
    m_largestCol = kFirstColumns;
    setUpWidths(shown, false);
}

void TableWriter::takeCell(int i) {
    const auto at = static_cast<std::size_t>(i);
    const int sheet = m_store.cell_sheet[at];
    const int row = m_store.cell_row[at];
    if (m_c.settings.head_only && (row > kHeadOnlyRows || sheet > 0)) return;
    // Has to be worked out before m_sheet is raised, or the comparison could not hold.
    const bool newSheet = sheet > m_sheet && startsSheet(m_store.sheet_format, sheet, m_xlsx);
    m_sheet = std::max(m_sheet, sheet);
    // The open row goes out first because it still needs the former sheet's widths and largest
    // column.
    if ((newSheet || row > m_row) && m_rowOpen) endRow();
    if (newSheet) startSheet(shownSheetNumber(m_store.sheet_format, sheet, m_xlsx));
    if (row > m_row) {
        gap(row - m_row);
        m_row = row;
        m_col = 0;
    }
    // Cells beyond the last column share it, their texts following one another.
    const int col = std::min(m_store.cell_col[at], kLastColumn);
    addTabsTo(col);
    m_largestCol = std::max(m_largestCol, col);
    // Set before the slot is looked up, so a row whose cells have no text is still written as a
    // line.
    m_rowOpen = true;
    const int slot = slotOf(m_store, i);
    if (slot < 0) return;
    const int code = m_store.cell_code[static_cast<std::size_t>(slot)];
    if (isNumberCode(code)) addNumber(slot, code - kNumberBase);
    else if (isShownTextCode(code)) addText(slot, code);
}

void TableWriter::end(bool closed) {
    if (closed && !m_c.data_cut) {
        // A count equal to the capacity is taken as a full store, so the omission message replaces
        // the end line.
        if (m_count == m_store.cellCapacity()) {
            appendText(m_out, res::LoadStr(res::kStrDataOmitted));
        } else {
            if (m_shown >= kWidthSheets && m_xlsx)
                appendText(m_out, "\r\n[sheet" + std::to_string(kXlsxOverSheet) + "-]" + std::string(kEndHyphens, '-') + "\r\n\r\n");
            appendText(m_out, "\r\n[sheet end]" + std::string(kEndHyphens, '-') + "\r\n");
        }
        for (int i = 0; i < kEndBreaks; ++i) appendText(m_out, "\r\n");
    }
    if (m_c.out_pos() > outdata() - kOutputReserve) {
        // With a limit of 100000, a position of 100500 goes back to 99000, while 99500 stays and
        // the message follows it. The floor of 0 serves limits below the reserve.
        if (m_c.out_pos() > outdata()) m_out.pos = static_cast<std::size_t>(std::max(outdata() - kOutputReserve, 0));
        appendText(m_out, res::LoadStr(res::kStrDataOmitted));
    }
    if (m_store.store_overflow > 0) appendText(m_out, res::LoadStr(res::kStrSheetStoreOverflow));
    m_c.read_stop = 0;
}

void TableWriter::run() {
    m_c.read_pos = m_c.read_size = 0;
    prepareColumnWidths(m_c, m_count);
    setUpWidths(1, true);
    // Written here because no cell opens the first sheet: startSheet runs for later ones.
    appendText(m_out, "[Sheet 1]" + shownSheetName(m_store.sheet_names[0]).text + std::string(kHeadingHyphens, '-') + "\r\n");
    bool closed = false;
    // The turn at m_count takes no cell; it closes the last row and marks the table complete. When
    // a key or the reserve ends the loop sooner, the row still open is not written.
    for (int i = 0; i <= m_count && m_c.read_stop == 0 && m_c.out_pos() < outdata() - kOutputReserve; ++i) {
        if (i == m_count) {
            if (m_rowOpen) endRow();
            closed = true;
            break;
        }
        if (i % kPollEvery == 0) poll(i);
        // poll may just have set read_stop, so it is looked at again before the cell is taken.
        if (m_c.read_stop == 0) takeCell(i);
    }
    end(closed);
}

}  // namespace

void writeSheetTable(Conversion& c, int count) { TableWriter(c, count).run(); }

}  // namespace convert::sheet

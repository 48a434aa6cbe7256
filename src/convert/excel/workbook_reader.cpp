/*
 * Walks the records of a workbook stream and fills the cell store, the column widths and the
 * drawing objects. Walk::run steps from record to record and Walk::record picks the handler by
 * type and length. Cells and texts are kept apart: a cell holds row, column, sheet and a slot
 * number, and the slot holds the text. A shared string's index serves directly as its slot number,
 * which needs the SST ahead of any cell that takes a slot of its own. Number texts are made as
 * soon as their cell is read, so XF, FORMAT and DATEMODE records must come first.
 */
#include "convert/excel/workbook_reader.h"

#include "convert/excel/biff_bytes.h"
#include "convert/excel/biff_string.h"
#include "convert/excel/biff_text.h"
#include "convert/excel/number_text.h"

#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>
#include <cstdio>

namespace convert::excel {

namespace {

constexpr int kMaxRecord = 25600;  // longer records are damage, not data
constexpr int kMaxColumn = 500;
constexpr int kFormatBiff8 = 16;
constexpr int kFormatBiff5 = 8;
constexpr int kTextBytes = 2050;   // 8-bit LABEL text taken
constexpr int kConvertedBytes = 1500;
constexpr int kWidthRowsUsed = 256;

enum Record : unsigned {
    kSst = 0x00FC, kLabelSst = 0x00FD, kLabel = 0x0204, kRString = 0x00D6, kString = 0x0207, kNumber = 0x0203,
    kRk = 0x027E, kMulRk = 0x00BD, kFormula = 0x0006, kXf = 0x00E0, kXf4 = 0x0443, kXf3 = 0x0243, kFormat = 0x041E,
    kDateMode = 0x0022, kPhonetic = 0x00EF, kDefColWidth = 0x0055, kDimensions = 0x0200, kColInfo = 0x007D,
    kDelta = 0x0010, kDrawingGroup = 0x00EB, kDrawing = 0x00EC, kContinue = 0x003C, kTextObject = 0x01B6,
    kCompoundHeader = 0xCFD0,
};

class Walk {
public:
    Walk(Conversion& c, DrawingObjects& d) : m_c(c), m_s(c.cells), m_d(d), m_capacity(c.cells.cellCapacity()) {}
    bool run(int start, bool bare);

private:
    bool record(unsigned type, int data, int length);
    void sharedStrings(int data, int length);
    void sharedStringFailure();
    void labelSst(int data);
    void label(int data, int length);
    void formulaString(int data, int length);
    // Returns the text's cell code.
    int numberCell(int row, int col, int xf, const std::uint8_t* value, bool rk, bool formula);
    void phonetic();
    void format(int data, int length);
    void colInfo(int data);
    void addressError(unsigned type, int data, int length);
    void addCell(int row, int col, int slot);
    void storeString(int slot);
    void storeText(int slot, const std::uint8_t* text, int count, int width, int code);
    const std::uint8_t* bytes(int pos) const { return reinterpret_cast<const std::uint8_t*>(m_c.in_buf.data()) + pos; }
    // The index is not checked here; callers other than those in run's first steps test
    // sheet_count against kWidthRowsUsed before they call.
    std::uint8_t* widthRow() { return (*m_s.col_widths)[static_cast<std::size_t>(m_s.sheet_count)].data(); }
    int maxChars() const { return std::clamp(m_s.n_char, 0, kMaxStringChars); }

    Conversion& m_c;
    CellStore& m_s;
    DrawingObjects& m_d;
    const int m_capacity;
    NumberFormats m_formats;
    BiffString m_string;
    int m_format = 0;
    int m_cellCount = 0;
    int m_sheet = 0;
    // Starting at 9 makes a first BIFF5 label in rows 0 to 7 count as a step back, which moves
    // m_sheet to 1.
    int m_previousLabelRow = 9;
    int m_previousSstRow = 0;
    int m_lastRow = 0, m_lastCol = 0;
    bool m_sstRead = false;
    bool m_ended = false;
    bool m_failed = false;
    bool m_formulaTextDue = false;  // the last cell was a formula whose text follows
};

bool Walk::run(int start, bool bare) {
    m_c.read_pos = 0;
    m_s.slot_count = m_s.sheet_count = m_s.store_overflow = m_s.cell_count = 0;
    // Only planes 0 and 1 are cleared, enough to make every slot start out empty; storeText ends a
    // text in the later planes with its own zero.
    for (int k = 0; k < 2 && k < m_s.planeCount; ++k) std::fill_n(m_s.cell_text(k), std::min(m_s.n_tbl, m_s.planeSize), 0);
    std::fill(m_s.cell_code.begin(), m_s.cell_code.end(), 0);
    for (auto& row : *m_s.col_widths) std::fill_n(row.begin(), 255, 8);
    // The byte at start + 2 is the low byte of the first record's length, and that length tells
    // the format: a BOF of 16 bytes is BIFF8, one of 8 bytes BIFF5. A bare stream is handled as
    // BIFF5 whatever its length.
    m_format = bare ? kFormatBiff5 : static_cast<int>(byteAt(m_c, start + 2));
    m_s.sheet_format = m_format;
    const int end = dataEnd(m_c);
    int pos = start;
    while (!m_ended && !m_failed && m_c.read_stop == 0 && pos < end) {
        const unsigned type = u16At(m_c, pos);
        const int length = static_cast<int>(u16At(m_c, pos + 2));
        const int data = pos + 4;
        if (data > end || data + length > end) break;  // a record past the stream
        // Set before the handler runs, because a handler may move read_pos: sharedStrings leaves
        // it behind the CONTINUE records it has used up. The next position is therefore taken from
        // read_pos and not from data + length.
        m_c.read_pos = data + length;
        if (!record(type, data, length) && length > kMaxRecord) m_c.read_stop = 1;
        pos = m_c.read_pos;
    }
    if (m_failed) return false;
    if (m_c.settings.src_view == 2) appendText(m_c.out, "\n<END>\n");
    else if (m_s.slot_count >= m_capacity || m_cellCount >= m_capacity) m_s.store_overflow = std::max(m_s.slot_count, m_cellCount);
    // m_cellCount also counts the cells that found no room, so it is cut to the capacity before
    // others use it as an array bound. After a failure cell_count stays 0.
    m_s.cell_count = std::min(m_cellCount, m_capacity);
    return true;
}

// One record; false when it is not taken (skipped by its length).
bool Walk::record(unsigned type, int data, int length) {
    // A case that returns false has its record skipped. A case that breaks goes to the length test
    // at the end, where a record longer than kMaxRecord fails the whole walk and a shorter one is
    // passed over.
    const bool biff8 = m_format == kFormatBiff8;
    switch (type) {
    case kSst:
        if (!biff8 || m_sstRead) break;
        m_sstRead = true;
        sharedStrings(data, length);
        return true;
    case kLabelSst:
        if (length != 10) return false;
        labelSst(data);
        return true;
    case kLabel:
    case kRString: {
        // The text starts after 8 bytes of row, column, XF and length; outside BIFF5 an option
        // byte comes first, hence the larger minimum.
        const bool taken = type == kLabel ? !biff8 && length > (m_format == kFormatBiff5 ? 8 : 10) && length < kMaxRecord
                                          : m_format == kFormatBiff5 && length >= 9 && length < kMaxRecord;
        if (!taken) break;
        label(data, length);
        return true;
    }
    case kString:
        formulaString(data, length);
        return true;
    case kNumber:
        if (length != 14) return false;
        numberCell(u16At(m_c, data), u16At(m_c, data + 2), u16At(m_c, data + 4), bytes(data + 6), false, false);
        return true;
    case kRk:
        if (length != 10) return false;
        numberCell(u16At(m_c, data), u16At(m_c, data + 2), u16At(m_c, data + 4), bytes(data + 6), true, false);
        return true;
    case kMulRk: {
        // The record is row and first column, then 6 bytes for each cell (XF and RK value), then
        // the last column, so its length is 6 + 6n. With length 24 and first column 2 it gives
        // three cells, in columns 2, 3 and 4.
        if (length < 12 || length % 6 != 0) return false;
        const int row = static_cast<int>(u16At(m_c, data));
        const int first = static_cast<int>(u16At(m_c, data + 2));
        for (int i = 0; i < (length - 6) / 6; ++i)
            numberCell(row, first + i, u16At(m_c, data + 4 + 6 * i), bytes(data + 6 + 6 * i), true, false);
        return true;
    }
    case kFormula:
        if (length < 14) return false;
        // numberCell clears the flag through addCell, so it can only be set from the result
        // afterwards. It stays up until the next cell or STRING record.
        m_formulaTextDue = numberCell(u16At(m_c, data), u16At(m_c, data + 2), u16At(m_c, data + 4), bytes(data + 6), false, true) == kCodeNoValue;
        return true;
    case kXf:
    case kXf4:
    case kXf3:
        // The n-th XF record gets entry n, and cells refer to it by that number, so the order of
        // arrival must be kept. The older two kinds hold the format index in a single byte at 1
        // instead of a word at 2.
        if (m_formats.xf_count < kFormatEntries)
            m_formats.xf_format[static_cast<std::size_t>(m_formats.xf_count++)] =
                static_cast<int>(type == kXf ? u16At(m_c, data + 2) : byteAt(m_c, data + 1));
        return true;
    case kFormat:
        if (length <= 4) return false;
        format(data, length);
        return true;
    case kDateMode:
        if (length != 2) return false;
        if (u16At(m_c, data) == 1) m_formats.date_1904 = true;
        return true;
    case kPhonetic:
        if (length != 6) return false;
        phonetic();
        return true;
    case kDefColWidth:
        if (length != 2) return false;
        // A DEFCOLWIDTH record opens the width row of the next sheet; its own value is not used.
        // DIMENSIONS and COLINFO then write to the row opened last. The counter goes on past the
        // table, which is why each user tests it.
        if (++m_s.sheet_count < kWidthRowsUsed) std::fill_n(widthRow(), 255, 8);
        return true;
    case kDimensions:
        if (length != 14) return false;
        // A length of 14 is the BIFF8 layout, with the column bound at offset 10. It goes to entry
        // 0 of the row, and the widths of the columns start at entry 1.
        if (m_s.sheet_count < kWidthRowsUsed)
            widthRow()[0] = static_cast<std::uint8_t>(std::clamp(static_cast<int>(u16At(m_c, data + 10)), 1, 256));
        return true;
    case kColInfo:
        if (length != 12) return false;
        colInfo(data);
        return true;
    case kDelta:
        if (length != 8) return false;
        onDelta(m_c, m_d, data);
        return true;
    case kDrawingGroup:
        onDrawingGroup(m_c, m_d, data, length);
        return true;
    case kDrawing:
        if (length <= 22) return false;
        onDrawing(m_c, m_d, data, length, false);
        return true;
    case kContinue:
        onDrawing(m_c, m_d, data, length, true);
        return true;
    case kTextObject:
        if (length != 18) return false;
        onTextObject(m_c, m_d, m_string, data);
        return true;
    case 0:
        // An empty record of type 0 is zero padding behind the last real record, so the walk ends
        // there.
        if (length != 0) return false;
        m_ended = true;
        return true;
    case kCompoundHeader:
        // The bytes D0 CF open a compound file, so the workbook's records are over here.
        m_ended = true;
        return true;
    default:
        return false;
    }
    if (length > kMaxRecord) addressError(type, data, length);
    return true;
}

// The shared strings, read in place: the CONTINUE records after the table
// become boundary markers first, then the strings are read up to the end
// of the last of them (the EXTSST record).
void Walk::sharedStrings(int data, int length) {
    const int end = dataEnd(m_c);
    int tableEnd = data + length;
    while (tableEnd + 4 <= end && u16At(m_c, tableEnd) == kContinue) {
        const int continued = static_cast<int>(u16At(m_c, tableEnd + 2));
        // The length is read before it is overwritten. The type stays, so each boundary in the
        // table now reads 3C 00 20 20. This changes in_buf for good, and the record can no longer
        // be stepped over by its length.
        setByte(m_c, tableEnd + 2, 0x20);
        setByte(m_c, tableEnd + 3, 0x20);
        tableEnd += 4 + continued;
    }
    m_string.bstr_state = 0;
    // Skips the two 4-byte string counts; the loop goes by position and does not rely on them.
    int pos = data + 8;
    while (pos < tableEnd && pos < end && m_c.read_stop == 0) {
        m_string.bstr_text[0] = 0;
        m_c.read_pos = pos;
        const int read = ReadBiffUnicodeString(m_c, m_string, maxChars());
        if (read < 0) return sharedStringFailure();
        // A read that does not advance would repeat forever, so it stops the whole walk.
        if (m_c.read_pos <= pos) m_c.read_stop = 1;
        if (read > 0 && m_s.slot_count < m_capacity) storeString(m_s.slot_count);
        if (m_c.settings.src_view == 2) {
            char line[600];
            std::string text(reinterpret_cast<const char*>(m_string.bstr_text.data()));
            // Byte 0 is the width and not a character, so the listing shows a blank in its place.
            if (!text.empty()) text[0] = ' ';
            std::snprintf(line, sizeof line, "%6x %4d %s\n", pos, m_string.bstr_code, text.c_str());
            appendText(m_c.out, line);
        }
        // Slots are counted even when nothing was stored for lack of room. This keeps index and
        // slot in step and lets run report how many were needed.
        m_s.slot_count += read;
        pos = m_c.read_pos;
    }
    // Resumes behind the last CONTINUE; a walk through the altered headers would take 0x2020 as
    // their length.
    m_c.read_pos = tableEnd;
}

void Walk::sharedStringFailure() {
    // A failure with at most two slots filled is reported as encryption, since such data goes
    // wrong at once; a later one is reported as an unsupported format.
    appendText(m_c.out, res::LoadStr(m_s.slot_count > 2 ? res::kStrUnsupportedFormat : res::kStrEncryptedData));
    appendText(m_c.out, res::LoadStr(res::kStrRunTheApplication));
    m_failed = true;
}

void Walk::labelSst(int data) {
    const int row = static_cast<int>(u16At(m_c, data));
    // These cells carry no sheet number, so a clear step back in rows is taken as the start of the
    // next sheet. After row 10, row 7 starts one but row 8 does not, which leaves room for
    // slightly unordered rows.
    if (row < m_previousSstRow - 2 && m_previousSstRow > 2) ++m_sheet;
    m_previousSstRow = row;
    const std::uint32_t index = u32At(m_c, data + 6);
    // An index beyond the store becomes m_capacity, one past the last slot. Comparing as unsigned
    // first keeps a huge index from turning negative in the cast.
    addCell(row, static_cast<int>(u16At(m_c, data + 2)), static_cast<int>(std::min<std::uint32_t>(index, m_capacity)));
}

// A LABEL (or RSTRING) text: 8-bit in BIFF5/7; otherwise an option byte
// first, 1 for UTF-16.
void Walk::label(int data, int length) {
    const int row = static_cast<int>(u16At(m_c, data));
    if (m_format == kFormatBiff5) {
        if (row < m_previousLabelRow - 1) ++m_sheet;
        m_previousLabelRow = row;
    }
    const int slot = m_s.slot_count;
    addCell(row, static_cast<int>(u16At(m_c, data + 2)), slot);
    ++m_s.slot_count;
    // The cell and its slot are already counted at this point, so a text without room still shows
    // up in the overflow figure.
    if (slot >= m_capacity) return;
    std::uint8_t text[kTextBytes];
    int count = std::min(length - 8, kTextBytes);
    const std::uint8_t* source = bytes(data + 8);
    if (m_format != kFormatBiff5) {
        const bool utf16 = source[0] == 1;
        ++source;
        --count;
        if (utf16) {
            // At most 2049 bytes are left after the option byte, which makes 1024 units, so the
            // array has room for the closing zero. The converted text goes to the local buffer and
            // source is moved to it, so the code below treats both encodings alike.
            std::uint16_t units[kTextBytes / 2 + 1];
            const int unitCount = count / 2;
            for (int i = 0; i < unitCount; ++i) units[i] = static_cast<std::uint16_t>(source[2 * i] | source[2 * i + 1] << 8);
            units[unitCount] = 0;
            count = wideToAnsi(units, unitCount + 1, reinterpret_cast<char*>(text), kConvertedBytes);
            source = text;
        }
    }
    // The characters below n_char, zero bytes dropped.
    std::uint8_t kept[kTextBytes];
    int written = 0;
    // The limit applies to the bytes looked at, including zero bytes that are then dropped.
    for (int i = 0; i < count && i < m_s.n_char; ++i)
        if (source[i] != 0) kept[written++] = source[i];
    const LineWidths widths = cleanCellText(kept, written);
    storeText(slot, kept, written, std::min({widths.longest, m_s.n_char, 255}), 1001 + written);
}

// The text of the formula just read, in place of its '--'.
void Walk::formulaString(int data, int length) {
    // Without a waiting formula the record has no cell to go to and is ignored.
    if (!m_formulaTextDue) return;
    m_formulaTextDue = false;
    // Steps back to the formula's own slot, to which its cell already points. If the formula took
    // slot 7, the count falls from 8 to 7, the text replaces slot 7 and the count returns to 8, so
    // no cell has to be changed.
    if (m_s.slot_count > 0) --m_s.slot_count;
    const int slot = m_s.slot_count;
    m_string.bstr_text[0] = 0;
    int read = 1;
    if (m_format == kFormatBiff8) {
        m_c.read_pos = data;
        read = ReadBiffUnicodeString(m_c, m_string, maxChars());
        // The string reader moves read_pos, so it is put back to the end of this record whatever
        // was read.
        m_c.read_pos = data + length;
    } else {
        // The stored length is limited by the bytes the record really has. A record shorter than 2
        // bytes makes count negative, which the later uses raise to 0. The text starts at byte 1
        // because byte 0 takes the width, as storeString expects.
        const int count = std::min(static_cast<int>(u16At(m_c, data)), std::min(length - 2, maxChars()));
        std::uint8_t* text = m_string.bstr_text.data() + 1;
        for (int i = 0; i < count; ++i) text[i] = static_cast<std::uint8_t>(byteAt(m_c, data + 2 + i));
        text[std::max(count, 0)] = 0;
        const LineWidths widths = cleanCellText(text, std::max(count, 0));
        m_string.bstr_text[0] = static_cast<std::uint8_t>(std::min({widths.longest, m_s.n_char, 255}));
        m_string.bstr_code = count > 0 ? 1000 + count : 0;
    }
    if (slot < m_capacity) {
        // A failed or empty read marks the slot as empty, but the slot still counts below because
        // the cell goes on pointing to it.
        if (read > 0 && m_string.bstr_code != 0) storeString(slot);
        else m_s.cell_code[static_cast<std::size_t>(slot)] = 0;
    }
    m_s.slot_count += std::max(read, 1);
}

int Walk::numberCell(int row, int col, int xf, const std::uint8_t* value, bool rk, bool formula) {
    const int slot = m_s.slot_count;
    addCell(row, col, slot);
    const NumberText text = numberCellText(m_formats, NumberView{m_c.settings.col_width, m_c.settings.xls_colmode}, formula, xf, value, rk);
    // Past the capacity the text is dropped, yet the slot is counted and the code returned, so a
    // formula still gets its flag.
    if (slot < m_capacity) storeText(slot, reinterpret_cast<const std::uint8_t*>(text.text), text.width, text.width, text.code);
    ++m_s.slot_count;
    return text.code;
}

// A PHONETIC record closes a BIFF8 worksheet; before any cell it belongs
// to an empty leading one.
void Walk::phonetic() {
    if (m_lastRow == 0 && m_lastCol == 0 && m_sheet == 0) ++m_d.early_phonetic;
    else {
        ++m_sheet;
        // The sheet change is counted here already; a remembered high row would make labelSst
        // count it again at the first text of the new sheet.
        m_previousSstRow = 0;
    }
}

// BIFF8 formats carry an option byte at 4 and the text from 5; the older
// ones a one-byte length at 2 and the 8-bit text from 3.
void Walk::format(int data, int length) {
    const int index = static_cast<int>(u16At(m_c, data));
    // The stored length is cut to what the record holds. In the other branch record() has refused
    // lengths up to 4, so length - 5 cannot be negative.
    if (m_format == kFormatBiff5) classifyFormat(m_formats, index, 0, bytes(data + 3), std::min(static_cast<int>(byteAt(m_c, data + 2)), length - 3));
    else classifyFormat(m_formats, index, byteAt(m_c, data + 4), bytes(data + 5), length - 5);
}

void Walk::colInfo(int data) {
    if (m_s.sheet_count >= kWidthRowsUsed) return;
    const int first = static_cast<int>(u16At(m_c, data));
    const int last = std::min(static_cast<int>(u16At(m_c, data + 2)), 255);
    const int width = static_cast<int>(u16At(m_c, data + 4));
    const unsigned flags = u16At(m_c, data + 8);
    // The width is in 1/256 of a character. A value of 2304 gives 9 + 2 = 11 characters, and above
    // 10 a tenth is added, which makes 12. A column with flags of exactly 3, or narrower than one
    // character, gets 0.
    int chars = flags == 0x0003 || width < 256 ? 0 : width / 256 + 2;
    if (chars > 10) chars += chars / 10;
    std::uint8_t* row = widthRow();
    // The shift by one leaves entry 0 to the column bound from DIMENSIONS. The largest stored
    // width would come to 282 characters, so it is capped to fit the byte.
    for (int col = first; col <= last && col + 1 < kWidthBytes; ++col) row[col + 1] = static_cast<std::uint8_t>(std::min(chars, 255));
}

void Walk::addressError(unsigned type, int data, int length) {
    char line[120];
    // The first figure is the record's data position in in_buf; type and length follow as low and
    // high byte. Setting m_failed then ends the walk, and run returns false.
    std::snprintf(line, sizeof line, "address error4(adr=%x d1=%4x d2=%4x d3=%4x d4=%4x nd=%6d)\r\n", data, type & 0xFF, type >> 8,
                  length & 0xFF, length >> 8, length);
    appendText(m_c.out, line);
    m_failed = true;
}

void Walk::addCell(int row, int col, int slot) {
    // Any new cell cancels a text still awaited, so a late STRING record cannot overwrite the slot
    // of a cell that is not its formula.
    m_formulaTextDue = false;
    if (m_cellCount < m_capacity) {
        const auto i = static_cast<std::size_t>(m_cellCount);
        m_s.cell_row[i] = row;
        m_s.cell_col[i] = std::min(col, kMaxColumn);
        m_s.cell_slot[i] = slot;
        m_s.cell_sheet[i] = m_sheet;
    }
    // Counted even when the arrays are full, so that run can report the overflow.
    ++m_cellCount;
    m_lastRow = row;
    m_lastCol = col;
}

// The string just read: width byte, text up to its zero.
void Walk::storeString(int slot) {
    const std::uint8_t* text = m_string.bstr_text.data() + 1;
    int count = 0;
    while (count < kMaxStringChars && text[count] != 0) ++count;
    storeText(slot, text, count, m_string.bstr_text[0], m_string.bstr_code);
}

void Walk::storeText(int slot, const std::uint8_t* text, int count, int width, int code) {
    // Character k goes to plane k + 1; the bounds are read once, since the
    // byte stores could otherwise change them as far as the compiler knows.
    if (m_s.planeCount >= 2) {
        // The slot must be below m_capacity, which each caller checks. Plane 0 takes no
        // characters, hence planeCount - 1. With a planeSize of 1000, the characters of slot 5 lie
        // at 5, 1005 and 2005 from the start of plane 1.
        const int kept = std::max(std::min({count, m_s.n_char, m_s.planeCount - 1}), 0);
        const std::size_t stride = static_cast<std::size_t>(m_s.planeSize);
        std::uint8_t* at = m_s.cell_text(1) + slot;
        for (int k = 0; k < kept; ++k) at[static_cast<std::size_t>(k) * stride] = text[k];
        // The closing zero is written only while a plane is left; a text that fills them all has
        // none.
        if (kept + 1 < m_s.planeCount) at[static_cast<std::size_t>(kept) * stride] = 0;
    }
    m_s.cell_len()[slot] = static_cast<std::uint8_t>(std::min(width, 255));
    m_s.cell_code[static_cast<std::size_t>(slot)] = code;
}

bool isBareWorkbookHead(const std::string& in) {
    // A BOF record of type 0x0409 or 0x0209 with length 6, the form in which BIFF4 and BIFF3
    // sheets start without a compound file around them.
    return in.size() > 2 && in[0] == 0x09 && (in[1] == 0x04 || in[1] == 0x02) && in[2] == 0x06;
}

}  // namespace

int workbookStreamStart(Conversion& c) {
    // At this stage cell_row still holds the stream offsets of the compound file. They must be
    // read before the walk, because addCell overwrites the same array with cell rows.
    if (c.cfb.fatCopied) return c.cells.cell_row.empty() || c.cells.cell_row[compound::kMainStream] <= 0 ? -1 : c.cells.cell_row[compound::kMainStream];
    return isBareWorkbookHead(c.in_buf) ? 0 : -1;
}

bool readWorkbook(Conversion& c, DrawingObjects& drawings, int start, bool bare) {
    // Without a cell store there is nothing to fill, and that counts as success, not as a refusal.
    if (c.cells.cell_code.empty() || !c.cells.col_widths) return true;
    return Walk(c, drawings).run(start, bare);
}

void convertWorkbook(Conversion& c) {
    c.sheetsRefused = false;
    const int start = workbookStreamStart(c);
    if (start < 0) return;
    // Inside a compound file workbookStreamStart refuses offset 0, so a start of 0 can only mean a
    // bare stream.
    const bool bare = start == 0;
    DrawingObjects drawings;
    if (!readWorkbook(c, drawings, start, bare)) {
        c.sheetsRefused = true;
        return;
    }
    // Drawing objects are merged only after a complete walk; a refused workbook leaves before this
    // and its objects are discarded.
    mergeDrawingObjects(c, drawings, false);
}

}  // namespace convert::excel

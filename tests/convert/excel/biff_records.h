/*
 * Builds the bytes of Excel workbook streams in memory and reads them into a small cell store. A
 * test joins records into one string: the helpers lay out little-endian fields, and record() puts
 * the type and length in front. The fixture allocates the store before the test body runs, read()
 * hands the stream to the workbook reader, and the results are then taken from the sink as text or
 * from the store cell by cell.
 */
#pragma once
// Workbook record streams built record by record for the reader's tests,
// and a small cell store to read them into (n_tbl 1,000, n_char 40,
// r_tbl 400), read back cell by cell as text.

#include "convert/conversion.h"
#include "convert/excel/workbook_reader.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace test {

// Only the low 16 bits are kept, so record() can state the length of at most 65,535 bytes of data.
inline std::string le16(int v) { return {static_cast<char>(v & 0xFF), static_cast<char>((v >> 8) & 0xFF)}; }
// The low half comes first: 0x12345678 gives the bytes 78 56 34 12.
inline std::string le32(std::uint32_t v) { return le16(static_cast<int>(v & 0xFFFF)) + le16(static_cast<int>(v >> 16)); }
// The length counts the data without the four bytes of type and length, so eof() is four bytes
// with a length of zero.
inline std::string record(int type, const std::string& data) { return le16(type) + le16(static_cast<int>(data.size())) + data; }
// The bytes are copied in the machine's own order, which is the file's order on a little-endian
// machine.
inline std::string doubleBytes(double x) {
    std::string out(8, '\0');
    std::memcpy(out.data(), &x, 8);
    return out;
}

// The version word 0x600 goes with 16 bytes of data, and 0x500 in bof5() with only 8.
inline std::string bof8() { return record(0x0809, le16(0x600) + le16(0x10) + std::string(12, '\0')); }
inline std::string bof5() { return record(0x0809, le16(0x500) + le16(0x10) + std::string(4, '\0')); }
inline std::string eof() { return record(0x000A, ""); }
// A BIFF8 string of 8-bit characters.
inline std::string string8(const std::string& text) { return le16(static_cast<int>(text.size())) + '\0' + text; }
// The two counts in front stay zero however many strings follow, so a test cannot use them to tell
// the reader how many there are.
inline std::string sst(const std::string& strings) { return record(0x00FC, le32(0) + le32(0) + strings); }
inline std::string labelSst(int row, int col, int index) { return record(0x00FD, le16(row) + le16(col) + le16(16) + le32(static_cast<std::uint32_t>(index))); }
inline std::string number(int row, int col, double x, int xf = 16) { return record(0x0203, le16(row) + le16(col) + le16(xf) + doubleBytes(x)); }
// The older label holds its text directly, after a 16-bit length and without the flag byte that
// string8() writes.
inline std::string label5(int row, int col, const std::string& text) {
    return record(0x0204, le16(row) + le16(col) + le16(16) + le16(static_cast<int>(text.size())) + text);
}
// The result must be exactly 8 bytes, from doubleBytes() or stringResult(), or the fields behind
// it shift. The closing zero is the length of the expression, which is left empty.
inline std::string formula(int row, int col, const std::string& result) {
    return record(0x0006, le16(row) + le16(col) + le16(16) + result + le16(0) + le32(0) + le16(0));
}
// 0xFFFF in the last two bytes marks a result that is not a number, and the zero in the first byte
// says it is a string, whose text comes in a record of its own.
inline std::string stringResult() { return std::string("\0\0\0\0\0\0\xFF\xFF", 8); }
inline std::string phonetic() { return record(0x00EF, std::string(6, '\0')); }

class WorkbookStore : public ::testing::Test {
protected:
    static constexpr int kCells = 1000;
    std::vector<char> buf = std::vector<char>(100000, 'x');
    convert::Conversion c;
    convert::ColumnWidths widths{};
    convert::excel::DrawingObjects drawings;

    void SetUp() override {
        c.settings.outdata = 90000;
        c.settings.n_tbl = kCells;
        c.settings.n_char = 40;
        c.settings.r_tbl = 400;
        c.kind = c.doc_kind = convert::kKindExcel;
        c.out = {buf.data(), buf.size(), 0};
        // The buffer is filled with x, so this zero makes it an empty text before anything is
        // read.
        buf[0] = 0;
        c.cells.col_widths = &widths;
        // The 40 and 400 repeat n_char and r_tbl from the settings above and have to change
        // together with them.
        const convert::TableSizes sizes = convert::workingTableSizes(convert::kKindExcel, kCells, 40, 400);
        ASSERT_EQ(convert::allocateCellStore(c.cells, sizes, 40, 400, SIZE_MAX), convert::TableFailure::None);
    }
    int capacity() const { return c.cells.cellCapacity(); }
    // Reads `stream` from its first byte; false when a failure text was written.
    bool read(const std::string& stream, bool bare = false) {
        // read_size has to follow the stream, since it tells the reader where the data ends.
        c.in_buf = stream;
        c.read_size = static_cast<int>(stream.size());
        return convert::excel::readWorkbook(c, drawings, 0, bare);
    }
    std::string written() const { return std::string(buf.data(), c.out.pos); }
    // The text of slot s as the sheet output takes it.
    std::string slotText(int s) {
        const int code = c.cells.cell_code[static_cast<std::size_t>(s)];
        std::string text;
        // The code also carries the length: 9003 means three characters with zeros kept, 1005 at
        // most five up to a zero, and a code up to 1000 at most 510 up to a zero.
        const int limit = code > 9000 ? code - 9000 : code > 1000 ? code - 1000 : 510;
        for (int k = 1; k <= limit && k < c.cells.planeCount; ++k) {
            // Character k of every slot lies in plane k, so a text is gathered across the planes,
            // starting from plane 1.
            const auto ch = static_cast<char>(c.cells.cell_text(k)[s]);
            if (ch == 0 && code < 9000) break;
            text += ch;
        }
        return text;
    }
    // A cell holds no text itself; cell_slot leads from its index to the slot that does.
    std::string cellText(int i) { return slotText(c.cells.cell_slot[static_cast<std::size_t>(i)]); }
};

}  // namespace test

// The record walk of binary workbooks over streams built record by record:
// cells and their slots, shared strings across CONTINUE records, sheet
// boundaries, formula texts, column widths, the ends of the walk, and the
// failure texts that stand in place of the sheets.

#include "biff_records.h"

#include "convert/excel/biff_string.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <gtest/gtest.h>

namespace {

using namespace test;

// Runs streams of concatenated records through read() and checks the cells it leaves in c, or the
// text it writes when it fails or lists strings. A cell's row, column and sheet are found by its
// cell index, but its code and length by the slot that cell_slot names, since shared strings take
// slots whether or not a cell uses them. Each read fills the cell list anew, while the stop flag
// and the output position are reset by the tests that read again.
class WorkbookReader : public WorkbookStore {};

TEST_F(WorkbookReader, SharedStringsAcrossContinueRecordsReadAsInOneRecord) {
    const std::string strings = string8("alpha") + string8("bravo-charlie") + string8("delta");
    const std::string cells = labelSst(0, 0, 0) + labelSst(0, 1, 1) + labelSst(1, 0, 2) + eof();
    // The 0x00FF record is no CONTINUE, so the string table ends there.
    ASSERT_TRUE(read(bof8() + sst(strings) + record(0x00FF, std::string(10, '\0')) + cells));
    std::vector<std::string> whole;
    // The texts are copied out because the second read replaces the cells.
    for (int i = 0; i < c.cells.cell_count; ++i) whole.push_back(cellText(i));

    // The same table cut inside "bravo-charlie" (the continued part starts
    // with its option byte) and between two strings.
    const std::string first = string8("alpha") + le16(13) + '\0' + "bravo";
    // The option byte 0 says that the characters go on as 8-bit. The count of 13 in the first part
    // covers both pieces, 5 for "bravo" and 8 for "-charlie", but not this byte.
    const std::string second = std::string(1, '\0') + "-charlie";
    // "delta" starts its CONTINUE with its own count and option byte; the extra option byte comes
    // only where a string is cut.
    ASSERT_TRUE(read(bof8() + sst(first) + record(0x003C, second) + record(0x003C, string8("delta")) +
                     record(0x00FF, std::string(10, '\0')) + cells));
    std::vector<std::string> split;
    for (int i = 0; i < c.cells.cell_count; ++i) split.push_back(cellText(i));
    EXPECT_EQ(split, whole);
    // Comparing with the literal texts as well keeps two equally wrong readings from passing.
    EXPECT_EQ(whole, (std::vector<std::string>{"alpha", "bravo-charlie", "delta"}));
}

TEST_F(WorkbookReader, ACellShowsTheSharedStringOfItsIndexAndAnEmptyStringTakesItsSlot) {
    std::string strings;
    for (const char* s : {"s0", "s1", "", "s3", "s4", "s5"}) strings += string8(s);
    // Index 3 lies behind the empty string: had that one been dropped from the table, the third
    // cell would show "s4".
    ASSERT_TRUE(read(bof8() + sst(strings) + labelSst(0, 0, 5) + labelSst(0, 1, 2) + labelSst(0, 2, 3) + eof()));
    ASSERT_EQ(c.cells.cell_count, 3);
    EXPECT_EQ(cellText(0), "s5");
    EXPECT_EQ(c.cells.cell_code[static_cast<std::size_t>(c.cells.cell_slot[1])], 0);
    EXPECT_EQ(cellText(2), "s3");
    // All six strings hold a slot, though only three are shown, and the cells add none of their
    // own.
    EXPECT_EQ(c.cells.slot_count, 6);
}

TEST_F(WorkbookReader, RecordsOfAnUnexpectedLengthAreSkipped) {
    // Two bytes too many: the fields of this record take 10 bytes and those of the number below
    // 14.
    const std::string longLabelSst = record(0x00FD, le16(0) + le16(0) + le16(16) + le32(0) + le16(0));
    const std::string longNumber = record(0x0203, le16(0) + le16(1) + le16(16) + doubleBytes(1) + le16(0));
    ASSERT_TRUE(read(bof8() + sst(string8("x")) + longLabelSst + longNumber + number(2, 2, 7) + eof()));
    ASSERT_EQ(c.cells.cell_count, 1);
    EXPECT_EQ(c.cells.cell_row[0], 2);
    EXPECT_EQ(cellText(0), "7");
}

TEST_F(WorkbookReader, PhoneticRecordsEndTheSheetsOfABiff8Workbook) {
    // Going back from row 6 to row 5 is too small a step to open a sheet by the row rule, as 5 is
    // not below 6 - 2, so the split here comes from the phonetic record alone.
    const std::string stream = bof8() + sst(string8("a") + string8("b")) + labelSst(5, 0, 0) + number(6, 0, 1) + phonetic() +
                               labelSst(5, 0, 1) + number(6, 0, 2) + phonetic() + eof();
    ASSERT_TRUE(read(stream));
    ASSERT_EQ(c.cells.cell_count, 4);
    EXPECT_EQ(c.cells.cell_sheet[0], 0);
    EXPECT_EQ(c.cells.cell_sheet[1], 0);
    EXPECT_EQ(c.cells.cell_sheet[2], 1);
    EXPECT_EQ(c.cells.cell_sheet[3], 1);
}

TEST_F(WorkbookReader, WithoutPhoneticRecordsASheetStartsWhereTheRowsGoBack) {
    const std::string strings = string8("a") + string8("b") + string8("c");
    ASSERT_TRUE(read(bof8() + sst(strings) + labelSst(0, 0, 0) + labelSst(4, 0, 1) + labelSst(2, 0, 2) + labelSst(1, 0, 0) + eof()));
    // Row 2 is not below row 4 minus 2; row 1 is below row 2 minus 2 only when that row is above 2.
    EXPECT_EQ(c.cells.cell_sheet[2], 0);
    EXPECT_EQ(c.cells.cell_sheet[3], 0);
    // Row 1 is below 9 - 2 = 7, so the third cell opens a new sheet.
    ASSERT_TRUE(read(bof8() + sst(strings) + labelSst(0, 0, 0) + labelSst(9, 0, 1) + labelSst(1, 0, 2) + eof()));
    EXPECT_EQ(c.cells.cell_sheet[1], 0);
    EXPECT_EQ(c.cells.cell_sheet[2], 1);
}

TEST_F(WorkbookReader, AFormulaShowsItsTextResultOrDashes) {
    const std::string text = record(0x0207, string8("joined"));
    const std::string boolean = std::string("\x01\0\x01\0\0\0\xFF\xFF", 8);
    // The STRING record stands right behind the formula it belongs to. Its text goes into that
    // formula's slot, which is why three cells end with three slots.
    ASSERT_TRUE(read(bof8() + formula(0, 0, stringResult()) + text + formula(0, 1, boolean) + formula(0, 2, doubleBytes(12)) + eof()));
    ASSERT_EQ(c.cells.cell_count, 3);
    EXPECT_EQ(cellText(0), "joined");
    EXPECT_EQ(cellText(1), "--");
    EXPECT_EQ(cellText(2), "12");
    EXPECT_EQ(c.cells.slot_count, 3);
}

TEST_F(WorkbookReader, AStringRecordWithoutItsFormulaChangesNoCell) {
    ASSERT_TRUE(read(bof8() + number(0, 0, 5) + record(0x0207, string8("stray")) + number(0, 1, 6) + eof()));
    EXPECT_EQ(cellText(0), "5");
    EXPECT_EQ(cellText(1), "6");
}

TEST_F(WorkbookReader, ABareBiff4WorksheetShowsItsLabelsAndNumbers) {
    const std::string bof4 = record(0x0409, le16(0) + le16(0x10) + le16(0));
    // Two of these are needed: the number uses XF 1, because XF 0 would make it an empty cell. The
    // zero bytes select format 0, General.
    const std::string generalXf = record(0x0443, std::string(12, '\0'));
    ASSERT_TRUE(read(bof4 + generalXf + generalXf + label5(0, 0, "name") + number(0, 1, 2.5, 1) + label5(1, 0, "next") + eof(), true));
    EXPECT_EQ(c.cells.sheet_format, 8);
    ASSERT_EQ(c.cells.cell_count, 3);
    EXPECT_EQ(cellText(0), "name");
    EXPECT_EQ(cellText(1), "2.5");
    EXPECT_EQ(cellText(2), "next");
    // The first LABEL in rows 0-7 opens sheet 1: the older formats count sheets from 1.
    EXPECT_EQ(c.cells.cell_sheet[0], 1);
}

TEST_F(WorkbookReader, LabelTextsAreCleanedAndTheirWidthIsTheLongestLine) {
    ASSERT_TRUE(read(bof5() + label5(0, 0, "ab\ncdef\tg") + eof()));
    EXPECT_EQ(cellText(0), "ab\x0B" "cdef g");
    // The longest line is "cdef g" with 6 characters; the length is kept by slot, not by cell.
    EXPECT_EQ(c.cells.cell_len()[c.cells.cell_slot[0]], 6);
    // The cleaned text has 9 characters and the code counts one more, 1010.
    EXPECT_EQ(c.cells.cell_code[static_cast<std::size_t>(c.cells.cell_slot[0])], 1001 + 9);
}

TEST_F(WorkbookReader, TheEndsOfTheWalk) {
    struct Case {
        const char* name;
        std::string tail;  // what follows the first cell; a second cell follows it
    };
    // This cell is readable, so a walk that ran on past the ending would count two cells.
    const std::string second = number(0, 1, 2) + eof();
    for (const Case& k : {Case{"ZeroTypeAndLength", record(0, "") + second},
                          Case{"CompoundHeader", std::string("\xD0\xCF\x11\xE0\0\0\0\0", 8) + second},
                          Case{"RecordPastTheStream", le16(0x0203) + le16(14) + "\0\0\x01\0"},
                          Case{"RecordOverTheLimit", record(0x00E5, std::string(25601, '\0')) + second}}) {
        SCOPED_TRACE(k.name);
        // The stop left by the previous case would otherwise carry over into this read.
        c.read_stop = 0;
        ASSERT_TRUE(read(bof8() + number(0, 0, 1) + k.tail));
        EXPECT_EQ(c.cells.cell_count, 1);
        EXPECT_EQ(written(), "");
    }
}

TEST_F(WorkbookReader, AnUnreadableSharedStringTableSaysSoInPlaceOfTheSheets) {
    // A count of 3000 is out of range for a string this early in the table, so the reader gives up
    // on it.
    const std::string bad = le16(3000) + '\0' + "x";
    ASSERT_FALSE(read(bof8() + sst(string8("a") + bad) + eof()));
    const std::string afterwards(res::LoadStr(res::kStrRunTheApplication));
    // Two strings or fewer before the failure: the table is likely encrypted.
    EXPECT_EQ(written(), std::string(res::LoadStr(res::kStrEncryptedData)) + afterwards);
    EXPECT_TRUE(written().starts_with("## "));
    // Rewinding the output lets the second message be compared alone. Three strings are read
    // before the bad one this time, one more than the limit for calling the table encrypted.
    c.out.pos = 0;
    ASSERT_FALSE(read(bof8() + sst(string8("a") + string8("b") + string8("c") + bad) + eof()));
    EXPECT_EQ(written(), std::string(res::LoadStr(res::kStrUnsupportedFormat)) + afterwards);
}

TEST_F(WorkbookReader, AnOverlongLabelEndsTheConversionWithItsAddress) {
    const std::string stream = bof8() + record(0x0204, std::string(25700, 'a'));
    ASSERT_FALSE(read(stream));
    // The address and the four bytes are in hexadecimal: 0x18 is 24, the 20 bytes of the BOF
    // record plus this record's 4-byte header. 4 and 2 are the type 0x0204 and 64 64 the length,
    // 25700 = 0x6464, low bytes first; nd repeats the length in decimal.
    EXPECT_EQ(written(), "address error4(adr=18 d1=   4 d2=   2 d3=  64 d4=  64 nd= 25700)\r\n");
}

TEST_F(WorkbookReader, TheTextSourceViewListsTheSharedStrings) {
    c.settings.src_view = 2;
    ASSERT_TRUE(read(bof8() + sst(string8("ab") + string8("")) + eof()));
    // Each line gives a string's position in hexadecimal, its code and its text. The first lies at
    // 0x20 = 20 for the BOF record + 4 for the header + 8 for the table's two counts; "ab" takes 5
    // bytes, so the empty one follows at 0x25.
    EXPECT_EQ(written(), "    20 1002  ab\n    25    0 \n\n<END>\n");
}

TEST_F(WorkbookReader, ColumnWidthsComeFromTheColumnRecordsOfEachSheet) {
    const std::string colinfo = record(0x007D, le16(1) + le16(2) + le16(12 * 256) + le16(16) + le16(0) + le16(0));
    // The option word's lowest bit hides the column, so its width of 12 must come out as 0.
    const std::string hidden = record(0x007D, le16(3) + le16(3) + le16(12 * 256) + le16(16) + le16(3) + le16(0));
    const std::string dimensions = record(0x0200, le32(0) + le32(10) + le16(0) + le16(4) + le16(0));
    ASSERT_TRUE(read(bof8() + record(0x0055, le16(8)) + dimensions + colinfo + hidden + eof()));
    EXPECT_EQ(c.cells.sheet_count, 1);
    // Entry 0 holds the number of columns, taken from the dimensions record, and column n has its
    // width at n + 1. Column 0 has no record of its own and gets the default of 8.
    EXPECT_EQ(widths[1][0], 4);
    EXPECT_EQ(widths[1][1], 8);
    EXPECT_EQ(widths[1][2], 15);  // 12 + 2, and a tenth more above 10
    EXPECT_EQ(widths[1][3], 15);
    EXPECT_EQ(widths[1][4], 0);
}

TEST_F(WorkbookReader, CellsBeyondTheCapacityAreCountedNotKept) {
    std::string stream = bof8();
    const int extra = 5;
    // A hundred cells to a row keep the rows from ever going back, so no new sheet opens. Each
    // value is its index plus one, which lets the last kept cell be checked by the capacity
    // itself.
    for (int i = 0; i < capacity() + extra; ++i) stream += number(i / 100, i % 100, i + 1);
    ASSERT_TRUE(read(stream + eof()));
    EXPECT_EQ(c.cells.cell_count, capacity());
    // Once cells are lost, the overflow holds the number of all cells met, not just the five left
    // out.
    EXPECT_EQ(c.cells.store_overflow, capacity() + extra);
    EXPECT_EQ(cellText(capacity() - 1), std::to_string(capacity()));
}

}  // namespace

namespace {

using namespace test;

class OlderFormats : public WorkbookStore {};

// BIFF5 FORMAT records have a one-byte length and no option byte.
TEST_F(OlderFormats, ABiff5FormatRecordIsClassifiedByItsOwnLayout) {
    const std::string percent = record(0x041E, le16(167) + std::string(1, 4) + "0.0%");
    std::string xfs;
    // The percent format goes to the seventeenth XF, index 16, which the number uses; the sixteen
    // before it only fill the places.
    for (int i = 0; i < 17; ++i) xfs += record(0x00E0, le16(0) + le16(i == 16 ? 167 : 0) + std::string(12, '\0'));
    ASSERT_TRUE(read(bof5() + percent + xfs + number(0, 0, 0.125) + eof()));
    EXPECT_EQ(cellText(0), " 12.50%");
}

}  // namespace

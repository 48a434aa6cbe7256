// The table view's walks over table text: the header row, the column
// widths, the page text and the status texts.
#include "textview/text_pane_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace textview::table;

// Table text written with "," for the separator byte 0x06.
std::string cells(std::string text) {
    // Every comma is replaced, so a text made here cannot hold a literal one: "1,200" is two
    // fields.
    std::replace(text.begin(), text.end(), ',', kSeparator);
    return text;
}

std::string repeat(const std::string& part, int n) {
    std::string out;
    for (int i = 0; i < n; ++i) out += part;
    return out;
}

// `offsets` lists where the columns start, so the difference of two neighbours is a column's
// width. `recLast` is the index of the last record, counted from 0.
struct MeasureCase {
    const char* name;
    std::string text;
    int tblSize;
    int header;  // line from 0
    std::vector<int> offsets;  // the first col_offset entries
    int colCount;
    int recLast;
    int style = 0;
};

class HeaderAndWidths : public ::testing::TestWithParam<MeasureCase> {};

// A column is as wide as its widest field plus 2, and at least 4. For "name,qty" over "12,3" and
// "4,567" that is 4 + 2 = 6 and 3 + 2 = 5, so the offsets run 0, 6, 11; the unused third column
// adds the least width and ends at 15.
TEST_P(HeaderAndWidths, FindTheHeaderRowAndMeasureTheColumnsBelowIt) {
    const MeasureCase& c = GetParam();
    std::size_t pos = 99;
    const int header = DetectHeaderRow(c.text, &pos);
    EXPECT_EQ(header, c.header);
    EXPECT_EQ(pos, lineStartOf(c.text, c.header));
    // DetectHeaderRow counts lines from 0 but the header line passed on counts from 1, hence the +
    // 1.
    const ColumnMeasure m = ComputeColumnWidths(c.text, header + 1, c.style, c.tblSize, kMaxColumns - 1);
    // The vector has its full size whatever the text holds, which lets the next check take a
    // prefix longer than the column count.
    ASSERT_EQ(m.col_offset.size(), static_cast<std::size_t>(kMaxColumns));
    EXPECT_EQ(std::vector<int>(m.col_offset.begin(), m.col_offset.begin() + static_cast<std::ptrdiff_t>(c.offsets.size())), c.offsets);
    EXPECT_EQ(m.col_count, c.colCount);
    EXPECT_EQ(m.rec_last, c.recLast);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, HeaderAndWidths,
    ::testing::Values(
        MeasureCase{"TextOverDigits", cells("name,qty\r\n12,3\r\n4,567"), 4, 0, {0, 6, 11, 15}, 2, 2},
        MeasureCase{"NotesAndNoLetters", cells("~note\r\n~more\r\n1,2\r\n3,4"), 4, 2, {0, 4, 8}, 2, 3},
        MeasureCase{"NoteLineFirst", cells("~title\r\nname,quantity\r\n1,2"), 4, 1, {0, 6, 16}, 2, 2},
        // One field a line never qualifies as a table row: widths stay least.
        MeasureCase{"OneFieldOnly", cells("alpha\r\nbeta\r\n7"), 4, 0, {0, 4, 8}, 1, 2},
        // 表 and 能 end in the byte 0x5C; a double-byte character is 2 wide.
        MeasureCase{"DoubleByteText", cells("\x95\x5C\x95\x5C\x95\x5C,\x94\x5C\x8E\xA6\r\n1,2"), 4, 0, {0, 8, 14}, 2, 1},
        MeasureCase{"EmptyField", cells("abc,,defg\r\n1,,2"), 4, 0, {0, 5, 9, 15}, 3, 1},
        // The cell limit at size 0 is 14,000 / 3 characters.
        MeasureCase{"FieldWiderThanTheLimit", cells("h,v\r\n" + std::string(5000, 'x') + ",1"), 0, 0, {0, 4668, 4672}, 2, 1},
        // The single-field row is no table row and does not widen column 0.
        MeasureCase{"UnequalFieldCounts", cells("aaa,bbb,ccc\r\nlonglonglong\r\n2,3,4,55555"), 4, 0, {0, 5, 10, 15, 22}, 4, 2},
        MeasureCase{"NineThousandAndOneFields", cells("h\r\n" + repeat("1,", 9000) + "1"), 4, 1, {0, 4, 8}, 9000, 1},
        MeasureCase{"ExplicitHeaderMarker", cells("!^,\r\nid,name\r\n1,2"), 4, 0, {0, 4, 10}, 2, 2},
        // In grid style the quotes take no width, nor does a marked section
        // closed by "^" and a control byte; 0x05 never does.
        MeasureCase{"GridQuotesAndMarks", cells("\"name\",id^code^\x01x\x05\r\n1,2"), 4, 0, {0, 6, 12}, 2, 1, 3},
        MeasureCase{"PlainCountsQuotesAndMarks", cells("\"name\",id^code^\x01x\x05\r\n1,2"), 4, 0, {0, 8, 20}, 2, 1}),
    [](const auto& p) { return std::string(p.param.name); });

TEST(ColumnWidths, TheFinalLineEndIsCutAndNotCountedButNoRecordIsLost) {
    struct Case {
        std::string text;
        std::size_t length;
        int recLast;
    };
    // `length` is what remains of the text after the cut: "a,b\r\nc,d\r\n," has 11 bytes and loses
    // the last three, leaving 8.
    const Case cases[] = {
        {cells("a,b\r\nc,d\r\n,"), 8, 1},  // a line end and a separator: the empty record goes
        {cells("a,b\r\nc,d\r\n"), 8, 1},
        {cells("a,b\nc,d\n"), 7, 1},
        {cells("a,b\r\nc"), 6, 1},  // a one-byte last record stays
    };
    for (const Case& c : cases) {
        const ColumnMeasure m = ComputeColumnWidths(c.text, 1, 0, 4, kMaxColumns - 1);
        EXPECT_EQ(m.length, c.length) << c.text;
        EXPECT_EQ(m.rec_last, c.recLast) << c.text;
    }
}

// Rows "h,v" then "1,x" to "7,x": eight records.
std::string eightRows() {
    // Line ends go before each row and not after it, so the last record ends with the text; this
    // is why the page from record 6 has no final CR LF.
    std::string text = "h,v";
    for (int i = 1; i <= 7; ++i) text += "\r\n" + std::to_string(i) + ",x";
    return cells(text);
}

// The repeated header row comes on top of the page's lines: a page of 3 from record 3 shows four
// rows, while the first page counts the header as one of its three.
TEST(TablePage, PagesHoldPageLinesRecordsAndLaterOnesStartWithTheHeaderRow) {
    struct Case {
        int recTop;
        std::string text;
        int atLast;
    };
    const Case cases[] = {
        {0, "h\tv\r\n1\tx\r\n2\tx\r\n", 0},
        {3, "h\tv\r\n3\tx\r\n4\tx\r\n5\tx\r\n", 0},
        {6, "h\tv\r\n6\tx\r\n7\tx", 1},
    };
    const std::string copy = eightRows();
    for (const Case& c : cases) {
        PageRequest request;
        request.rec_top = c.recTop;
        request.page_lines = 3;
        const Page page = buildPage(copy, request);
        EXPECT_EQ(page.text, c.text) << c.recTop;
        // The position is that of the page's first record in the whole text, not of the header row
        // put ahead of it.
        EXPECT_EQ(page.table_page_pos, static_cast<int>(lineStartOf(copy, c.recTop))) << c.recTop;
        EXPECT_EQ(page.at_last_page, c.atLast) << c.recTop;
        EXPECT_EQ(page.header_row, 1);
        EXPECT_EQ(page.col_last, 1);
    }
}

TEST(TablePage, ShiftLeavesTheHeaderRowOffALaterPage) {
    PageRequest request;
    request.rec_top = 6;
    request.page_lines = 3;
    request.shift = true;
    const Page page = buildPage(eightRows(), request);
    EXPECT_EQ(page.text, "6\tx\r\n7\tx");
    EXPECT_EQ(page.header_row, 0);
}

struct LayoutCase {
    const char* name;
    std::string copy;
    PageRequest request;
    std::string text;
};

// Fields not set here, such as `rec_top`, keep the defaults of PageRequest, so these requests show
// the table from its first record.
PageRequest pageRequest(int colFirst, int screenLines, int style = 0, bool vrule = true, int tblSize = 4) {
    PageRequest r;
    r.col_first = colFirst;
    r.screen_lines = screenLines;
    r.style = style;
    r.vrule = vrule;
    r.tbl_size = tblSize;
    return r;
}

// The page starts at record 1, so the header row is no longer part of it and has to be put ahead;
// `headerLine` counts from 1.
PageRequest laterPage(int headerLine) {
    PageRequest r;
    r.rec_top = 1;
    r.header_line = headerLine;
    return r;
}

class PageLayout : public ::testing::TestWithParam<LayoutCase> {};

TEST_P(PageLayout, WritesTheShownFieldsSeparatedByTabs) {
    const LayoutCase& c = GetParam();
    EXPECT_EQ(buildPage(c.copy, c.request).text, c.text);
}

// With `screen_lines` 2 and the first column 1, the fields b and c are shown, and c keeps its TAB
// because d follows it. The cut limit counts the opening quote: 1,470 leaves room for 1,469
// characters, and the closing quote is written again after " ..." so that the quotes stay paired.
INSTANTIATE_TEST_SUITE_P(
    Pages, PageLayout,
    ::testing::Values(
        LayoutCase{"ColumnsFromTheFirstShown", cells("a,b,c,d\r\n1,2,3,4"), pageRequest(1, 2), "b\tc\t\r\n2\t3\t"},
        LayoutCase{"CommasWithoutColumnLayout", cells("a,b\r\n1,2"), pageRequest(0, 32, 0, false), "a,b\r\n1,2"},
        // w = 14,700 / 7 = 2,100 keeps 1,500 characters; 14,700 / 10 = 1,470 cuts.
        LayoutCase{"LongFieldKept", cells("h\r\n" + std::string(1500, 'x')), pageRequest(0, 32, 0, true, 4),
                   "h\r\n" + std::string(1500, 'x')},
        LayoutCase{"LongFieldCut", cells("h\r\n" + std::string(1500, 'x')), pageRequest(0, 32, 0, true, 7),
                   "h\r\n" + std::string(1470, 'x') + " ..."},
        LayoutCase{"QuotedLongFieldCut", cells("h\r\n\"" + std::string(1500, 'x') + "\""), pageRequest(0, 32, 0, true, 7),
                   "h\r\n\"" + std::string(1469, 'x') + " ...\""},
        // A cut never splits a double-byte character.
        LayoutCase{"CutBeforeADoubleByteCharacter", cells("h\r\n" + std::string(1469, 'x') + "\x95\x5C"),
                   pageRequest(0, 32, 0, true, 7), "h\r\n" + std::string(1469, 'x') + " ..."},
        LayoutCase{"GridDropsTheQuotes", cells("\"a\",\"b\"\r\n1,2"), pageRequest(0, 32, 3), "a\tb\r\n1\t2"},
        // The table's last cell ends with the text, not with a line end.
        LayoutCase{"GridDropsTheLastCellsQuotes", cells("1,\"2 3\""), pageRequest(0, 32, 3), "1\t2 3"},
        LayoutCase{"PlainKeepsTheQuotes", cells("\"a\",b"), pageRequest(0, 32), "\"a\"\tb"},
        LayoutCase{"NoWidthBytesDropped", cells("a\x05" "b,c"), pageRequest(0, 32), "ab\tc"},
        LayoutCase{"HeaderAheadLosesItsFormatCodes", cells("a^x1^b,c\r\n1,2\r\n3,4"), laterPage(1), "ab\tc\r\n1\t2\r\n3\t4"},
        // 0x81 0x5E is one character whose trail byte is "^": no code.
        LayoutCase{"TrailCaretIsNoCode", cells("x\x81^y,z\r\n1,2"), laterPage(1), "x\x81^y\tz\r\n1\t2"},
        LayoutCase{"FirstPageKeepsItsCodes", cells("a^x^b,c"), pageRequest(0, 32), "a^x^b\tc"}),
    [](const auto& p) { return std::string(p.param.name); });

// Columns count from 1 and the letters have no zero digit: 27 is AA, and 676 = 25 * 26 + 26 is YZ.
// Column 700 is shown without letters.
TEST(PositionText, RecordAndColumnWithTheColumnLetters) {
    const struct {
        int record;
        int column;
        const char* text;
    } cases[] = {
        {5, 1, "   5/ 1 (A)"}, {5, 26, "   5/26 (Z)"}, {12, 27, "  12/27 (AA)"},
        {12, 28, "  12/28 (AB)"}, {3, 676, "   3/676 (YZ)"}, {3, 700, "   3/700"},
    };
    for (const auto& c : cases) EXPECT_EQ(positionText(c.record, c.column), c.text) << c.column;
}

TEST(TableStatusText, ShownRangeColumnsAndFontSize) {
    TableStatus first;
    first.rec_last = 7;
    first.page_lines = 3;
    first.shown_len = 10;
    first.text_copy_len = 40;
    first.col_last = 1;
    first.col_count = 2;
    first.view_vrule = 1;
    first.tenths = 105;
    // Records 6 to 8 would fill the page, but the last is 7, so the range stops at "7-8". Columns
    // stop at 32 although `col_last` is 40, and "file over" takes the place of the record count.
    TableStatus wide = first;
    wide.rec_top = 6;
    wide.shown_len = 40;
    wide.col_last = 40;
    wide.col_count = 41;
    wide.tenths = 150;
    wide.file_over = true;
    // Without column layout ":" replaces the "/" before the columns, and `cut_note` adds the
    // remark on cut fields.
    TableStatus commas = first;
    commas.view_vrule = 0;
    commas.cut_note = 1;
    EXPECT_EQ(tableStatusText(first), "1-3 (8) / 1-2 \t\tpt 10.5");
    EXPECT_EQ(tableStatusText(wide), "7-8 :file over / 1-32 (41)\t\tpt 15  ");
    EXPECT_EQ(tableStatusText(commas), "1-3 (8) : 1-2  (cut \"\")\t\tpt 10.5");
}

TEST(FieldCaption, FirstFortyBytesUpToACodeWithoutTheSheetPrefix) {
    EXPECT_EQ(fieldCaption(cells("name^b^,qty\r\n"), 0), "name");
    EXPECT_EQ(fieldCaption(cells("name,qty\r\n"), 1), "qty");
    EXPECT_EQ(fieldCaption(cells("XLbook:Sheet1,x"), 0), "Sheet1");
    // A field number past the end of the row gives an empty caption.
    EXPECT_EQ(fieldCaption(cells("a,b"), 5), "");
    // 39 bytes and a double-byte character: the character is not split.
    EXPECT_EQ(fieldCaption(std::string(39, 'a') + "\x95\x5C", 0), std::string(39, 'a'));
}

TEST(ConverterTable, LinesBeforeTheHeaderStayAndNonTableLinesAreMarked) {
    // Title lines over a header of text fields and rows of numbers.
    const std::string table = cells("Report 2024\r\nItem,Price,Count,Note\r\n1,200,3,x1\r\nfooter\r\n2,300,4,x2");
    // "footer" is a single field among rows of four, so it gets the "~" that the header search
    // passes over; the title above the header stays unmarked.
    EXPECT_EQ(markConverterTable(table, 11),
              cells("Report 2024\r\nItem,Price,Count,Note\r\n1,200,3,x1\r\n~footer\r\n2,300,4,x2"));
    // With 10 in place of 11 the result starts at the header row, and the footer line is left as
    // it was.
    EXPECT_EQ(markConverterTable(table, 10), cells("Item,Price,Count,Note\r\n1,200,3,x1\r\nfooter\r\n2,300,4,x2"));
}

}  // namespace

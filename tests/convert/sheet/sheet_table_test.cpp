// The table form of the sheet output over a store filled by hand: the
// headings, the column widths, wrapping and continuation into empty
// neighbours, numbers, the separators, the code ranges and the end lines.
#include "sheet_store_fixture.h"

#include "res/string_ids.h"
#include "res/string_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Table = test::SheetStoreFixture;

// `count` empty columns of `width`, each closed by `sep`.
std::string empty(int count, int width, char sep = ' ') {
    std::string s;
    for (int i = 0; i < count; ++i) s += std::string(static_cast<std::size_t>(width), ' ') + sep;
    return s;
}

// The six columns of a sheet of 8-wide columns and its two spare ones.
std::string row(const std::string& filled, int filledColumns, char sep = ' ') {
    // `filled` must bring its own separators, one for each of `filledColumns`. With two columns
    // filled, five empty ones of 8 follow and then the spare one of 15, which makes 79 characters
    // for any full row.
    return filled + empty(7 - filledColumns, 8, sep) + empty(1, 15, sep);
}

// The closing line and the eleven line breaks after it.
std::string sheetEnd() {
    std::string end = "\r\n[sheet end]" + std::string(67, '-') + "\r\n";
    for (int i = 0; i < 11; ++i) end += "\r\n";
    return end;
}

TEST_F(Table, ASheetIsHeadedClosedAndItsColumnsEndInTheSeparatorTheRuleOptionChooses) {
    name(0, "Data");
    text(0, 0, 0, "ab");
    number(0, 0, 1, "123456");
    // Only 1 and 2 choose a special separator; a value outside the known ones, such as 5, falls
    // back to the space.
    const struct {
        int htmlOpt;
        char sep;
    } cases[] = {{0, ' '}, {1, '|'}, {2, '\x08'}, {5, ' '}};
    for (const auto& k : cases) {
        c.htmlOpt = k.htmlOpt;
        c.out.pos = 0;
        const std::string sep(1, k.sep);
        // A text stands at the left of its column and a number at the right: "ab" gets six spaces
        // after it, "123456" two before it.
        EXPECT_EQ(output(), "[Sheet 1]Data" + std::string(63, '-') + "\r\n" + row("ab      " + sep + "  123456" + sep, 2, k.sep) +
                                "\r\n" + sheetEnd())
            << "htmlOpt " << k.htmlOpt;
    }
}

TEST_F(Table, EmptyRowsShowAsShortBlankLinesOrOneLineThatCountsThem) {
    // The gap before row 5 gives short lines of 16 spaces. Rows 6 to 15 are ten empty rows, enough
    // to be folded into the one line that counts them, set between two blank lines. Rows 16 and 17
    // are neighbours and have nothing between them.
    text(0, 5, 0, "five");
    text(0, 16, 0, "sixteen");
    text(0, 17, 0, "next");
    const std::vector<std::string> got = lines();
    ASSERT_GE(got.size(), 9u);
    for (int i = 0; i < 4; ++i) EXPECT_EQ(got[static_cast<std::size_t>(i)], std::string(16, ' ')) << "line " << i;
    EXPECT_EQ(got[4], row("five    " + std::string(" "), 1));
    EXPECT_EQ(got[5], "");
    EXPECT_EQ(got[6], "#------------- 10Line -------------#");
    EXPECT_EQ(got[7], "");
    EXPECT_EQ(got[8], row("sixteen  ", 1));
    EXPECT_EQ(got[9], row("next     ", 1)) << "the next row follows without a gap";
}

TEST_F(Table, ALongTextGoesOnIntoEmptyNeighboursElseWrapsAndANumberKeepsToItsColumn) {
    c.htmlOpt = 1;
    // A text that goes on into the next column also takes the place of the separator between them:
    // 8 + 1 + 8 gives 17 positions, so twelve letters are followed by five spaces and a single
    // rule. A wrapped number is aligned right on each of its lines, which puts "9012" after four
    // spaces.
    const struct {
        const char* what;
        std::string first;   // column 0's cell
        std::string second;  // column 1's cell, "" for none
        bool number;
        std::vector<std::string> shown;
    } cases[] = {
        {"continued into the empty columns", "abcdefghijkl", "", false, {"abcdefghijkl     |"}},
        {"wrapped beside a filled neighbour", "abcdefghijkl", "x", false, {"abcdefgh|x       |", "ijkl    |        |"}},
        {"a number is never continued", "123456789012", "", true, {"12345678|        |", "    9012|        |"}},
        {"a pair moves on whole, the columns right stay in place", "abcdefg\x82\xA0", "", false,
         {"abcdefg\x82\xA0        |"}},
        {"0x0B starts a line of the cell", "ab\x0B" "cd", "", false, {"ab      |        |", "cd      |        |"}},
        {"a text keeps to its column from a byte 0x1C on", "abcdefgh\x1Cij", "", false,
         {"abcdefgh|        |", "\x1Cij     |        |"}},
    };
    for (const auto& k : cases) {
        // Each case needs a store of its own, as cells are added behind those already there. The
        // preset widths outlast this because the store only borrows them.
        allocate(kCells);
        if (k.number) number(0, 0, 0, k.first);
        else text(0, 0, 0, k.first);
        // The neighbour decides the layout: with "x" in column 1 the text of column 0 cannot go on
        // to the right and must wrap.
        if (!k.second.empty()) text(0, 0, 1, k.second);
        c.out.pos = 0;
        const std::vector<std::string> got = lines();
        ASSERT_GE(got.size(), k.shown.size()) << k.what;
        for (std::size_t i = 0; i < k.shown.size(); ++i) EXPECT_EQ(got[i], row(k.shown[i], 2, '|')) << k.what << ", line " << i;
        EXPECT_EQ(got[k.shown.size()], "") << k.what << ": the row ends after its tallest cell";
    }
}

// The lines a wrapped row used are laid out afresh for the next wrapped
// row, with rows of one line between them.
TEST_F(Table, AWrappedRowLeavesNothingBehindForTheRowsAfterIt) {
    c.htmlOpt = 1;
    text(0, 0, 0, "abcdefghijkl");
    text(0, 0, 1, "x");
    text(0, 1, 0, "ab");
    number(0, 1, 1, "42");
    // Nine letters leave just "i" for the second line. If the lines of the first wrapped row were
    // not cleared, the rest of "ijkl" would show behind it.
    text(0, 2, 0, "abcdefghi");
    text(0, 2, 1, "y");
    const std::vector<std::string> got = lines();
    const std::string shown[] = {"abcdefgh|x       |", "ijkl    |        |", "ab      |      42|", "abcdefgh|y       |",
                                 "i       |        |"};
    ASSERT_GE(got.size(), std::size(shown));
    for (std::size_t i = 0; i < std::size(shown); ++i) EXPECT_EQ(got[i], row(shown[i], 2, '|')) << "line " << i;
}

TEST_F(Table, TheRowsLastTextRunsOnToTheLastLayoutColumnAndAHiddenColumnShowsNothing) {
    c.htmlOpt = 1;
    // The widths are indexed by sheet + 1 and column + 1, so [1][2] is column 1 of sheet 0.
    widths[1][2] = 0;  // the file hides column 1
    text(0, 0, 0, "a");
    text(0, 0, 1, "hidden");
    // Eighteen is the longest text shown uncut (n_char - 2). Columns 5 and 6 with the separator
    // between them hold only 17, so the spare column of 15 is needed too.
    text(0, 0, 5, std::string(18, 'w'));
    // Column 5 onward: 8 + 8 + 15 positions and the two withheld
    // separators before the one separator of the run.
    const std::string run = std::string(18, 'w') + std::string(31 + 2 - 18, ' ') + "|";
    const std::vector<std::string> got = lines();
    // The hidden column has no width but keeps its separator, hence the two rules side by side
    // after "a".
    EXPECT_EQ(got[0], "a       |" "|" + empty(3, 8, '|') + run);
}

// The width of column 0 is 22 for these: texts are cut by their code and by
// n_char - 2 (18), never by the column.
TEST_F(Table, EachCodeRangeShowsItsTextItsNumberOrNothing) {
    c.htmlOpt = 1;
    widths[1][1] = 22;
    const std::string nineteen = "abcdefghijklmnopqrs";
    // A code below 1000 is the text's length itself, and 1000 is taken off from there on; text
    // beyond it is replaced by two dots. A leading 0x1E turns into a space only in the first
    // range, and 0x1F does so in the second. For 1004 the cut would fall inside the pair, so its
    // lead byte is dropped as well and "abc.." remains. Code 9006 is a number of six digits, set
    // to the right of the 22 positions.
    const struct {
        int code;
        std::string bytes;
        std::string shown;
    } cases[] = {
        {3, "abc", "abc"},
        {5, "abcdefghij", "abcde.."},
        {3, "\x1E" "ab", " ab"},
        {1003, "abcdef", "abc.."},
        {1003, "\x1F" "ab", " ab"},
        {1003, "\x1E" "ab", "\x1E" "ab"},
        {1004, "abc\x82\xA0", "abc.."},
        {1018, nineteen.substr(0, 18), nineteen.substr(0, 18)},
        {1019, nineteen, nineteen.substr(0, 18) + ".."},
        {1005, "ab\tcd", "ab cd"},
        {9006, "123456", std::string(16, ' ') + "123456"},
        {0, "zzz", ""},
        {1000, "zzz", ""},
        {9000, "zzz", ""},
        {9100, "zzz", ""},
        {9500, "zzz", ""},
    };
    int r = 0;
    for (const auto& k : cases) cell(0, r++, 0, slot(k.bytes, k.code));
    // Slots run from 0 to capacity - 1, so the capacity is the first one too high and -1 the first
    // one too low. Both must give an empty cell and still take up their row.
    cell(0, r++, 0, c.cells.cellCapacity());
    cell(0, r++, 0, -1);
    const std::vector<std::string> got = lines();
    r = 0;
    for (const auto& k : cases) {
        const std::string shown = k.shown + std::string(22 - k.shown.size(), ' ') + "|";
        EXPECT_EQ(got[static_cast<std::size_t>(r++)].substr(0, 23), shown) << "code " << k.code;
    }
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(got[static_cast<std::size_t>(r++)].substr(0, 23), std::string(22, ' ') + "|") << "a slot out of range";
}

TEST_F(Table, ACellThatDoesNotMoveOnIsAppendedInPlace) {
    c.htmlOpt = 1;
    // Cells are expected in rising order of row and column. One that repeats or goes back is added
    // to the cell being filled, so "ab", "cd" and "ef" join in column 1. "ij" names row 1 after
    // row 2 has begun, so it lands in row 2, though in its own column 3.
    text(0, 0, 1, "ab");
    text(0, 0, 1, "cd");
    text(0, 0, 0, "ef");
    text(0, 2, 0, "gh");
    text(0, 1, 3, "ij");
    const std::vector<std::string> got = lines();
    EXPECT_EQ(got[0], row("        |abcdef  |", 2, '|'));
    EXPECT_EQ(got[1], std::string(16, ' ')) << "row 1 was empty when row 2 came";
    EXPECT_EQ(got[2], row("gh      |        |        |ij      |", 4, '|'));
}

TEST_F(Table, AutomaticWidthsFollowTheLongestTextUnderTheSheetsCap) {
    c.htmlOpt = 1;
    c.settings.col_width = 1;
    text(0, 0, 0, "abcdefghij");
    // This text is in row 1, yet it sets the width of column 1 in row 0's line: all the cells have
    // to be measured before the first row is written.
    text(0, 1, 1, "x");
    // Columns 0 (11: the claim) and 1 (2), then 2 to 6 at 2, the spare 15.
    const std::string rest = empty(5, 2, '|') + empty(1, 15, '|');
    EXPECT_EQ(lines()[0], "abcdefghij |  |" + rest);

    allocate(kCells);
    text(0, 0, 0, std::string(18, 'a'));
    // Without a filled neighbour the long text would go on to the right, and the rule after eight
    // letters would not show the cap.
    text(0, 0, 1, "b");
    text(0, 0, 65, "c");
    c.out.pos = 0;
    EXPECT_EQ(lines()[0].substr(0, 9), "aaaaaaaa|") << "66 columns: no column wider than 8";
}

TEST_F(Table, SheetsAreHeadedByTheirFormatsNumbersAndNames) {
    // Format 16 counts sheets from 0 and format 8 from 1, so index 1 is the second sheet in one
    // and the first in the other. With format 0 the document kind decides: a second heading
    // appears for kKindXlsx but not for kKindExcel.
    const struct {
        int format;
        int kind;
        int first;
        int second;
        const char* heading;  // of the second sheet, "" for none
    } cases[] = {
        {16, convert::kKindExcel, 0, 1, "[Sheet 2]Two"},
        {8, convert::kKindExcel, 1, 2, "[Sheet 2]Two"},
        {8, convert::kKindExcel, 0, 1, ""},
        {0, convert::kKindExcel, 0, 1, ""},
        {0, convert::kKindXlsx, 0, 1, "[Sheet 2]Two"},
    };
    for (const auto& k : cases) {
        allocate(kCells);
        c.cells.sheet_format = k.format;
        c.doc_kind = k.kind;
        name(0, "One");
        name(1, "Two");
        text(k.first, 0, 0, "a");
        text(k.second, 0, 0, "b");
        c.out.pos = 0;
        const std::string got = output();
        EXPECT_EQ(got.substr(0, 12 + 63), "[Sheet 1]One" + std::string(63, '-')) << k.format;
        const std::string second = std::string("\r\n\r\n") + k.heading + std::string(63, '-') + "\r\n \r\nb ";
        EXPECT_EQ(got.find(second) != std::string::npos, *k.heading != 0) << k.format << " kind " << k.kind;
    }
}

TEST_F(Table, ASheetNameInUtf8IsShownInShiftJis) {
    // The two kana take three bytes each in UTF-8 and two in Shift-JIS, so the nine characters of
    // "[Sheet 1]" and the name come to 14 bytes.
    name(0, "\xE3\x81\x82\xE3\x81\x84x");
    text(0, 0, 0, "a");
    EXPECT_EQ(output().substr(0, 14), "[Sheet 1]\x82\xA0\x82\xA2x");
}

TEST_F(Table, HeadOnlyShowsRows0To20OfTheFirstSheet) {
    c.settings.head_only = true;
    // Rows 20 and 21 lie on either side of the bound, and the cell on sheet 1 shows that the
    // output ends with the first sheet.
    text(0, 20, 0, "kept");
    text(0, 21, 0, "gone");
    text(1, 0, 0, "other");
    const std::string got = output();
    EXPECT_NE(got.find("kept"), std::string::npos);
    EXPECT_EQ(got.find("gone"), std::string::npos);
    EXPECT_EQ(got.find("other"), std::string::npos);
    EXPECT_EQ(got.find("[Sheet 2]"), std::string::npos);
}

TEST_F(Table, AFullStoreSaysTheRestIsLeftOutAndAnchorsPastTheCellsAreShown) {
    const int capacity = c.cells.cellCapacity();
    // Cells up to the capacity (the last five without text), then five
    // anchors in the reserved entries with the slots left.
    for (int i = 0; i < capacity - 5; ++i) number(0, i, 0, std::to_string(i));
    // These cells use no slot. With a capacity of 790 the numbers take slots 0 to 784, which
    // leaves 785 to 789, the last valid ones, for the five anchors in entries 790 to 794.
    for (int i = capacity - 5; i < capacity; ++i) cell(0, i, 0, -1);
    for (int i = 0; i < 5; ++i) text(0, capacity + i, 0, "pic" + std::to_string(i));
    std::string got = output();
    EXPECT_NE(got.find("pic4"), std::string::npos);
    EXPECT_NE(got.find("[sheet end]"), std::string::npos);

    // 991 is one more than the 990 allowed, so the count itself is set back to 790 in the store.
    // Entries from 790 on are then ignored, the anchors with them, and the last number shown is
    // 784. The message about omitted data takes the place of the closing line.
    c.cells.cell_count = kCells - 9;  // past n_tbl - 10: the capacity
    c.out.pos = 0;
    got = output();
    EXPECT_EQ(c.cells.cell_count, capacity);
    EXPECT_NE(got.find(" " + std::to_string(capacity - 6) + " "), std::string::npos);
    EXPECT_EQ(got.find("pic0"), std::string::npos);
    EXPECT_EQ(got.find("[sheet end]"), std::string::npos);
    std::string end = res::LoadString(res::kStrDataOmitted);
    for (int i = 0; i < 11; ++i) end += "\r\n";
    EXPECT_TRUE(got.ends_with(end));
}

TEST_F(Table, AStoreThatOverflowedSaysSoAtTheEnd) {
    text(0, 0, 0, "a");
    // The flag only adds its message after the usual ending; the cells that did fit are shown as
    // before.
    c.cells.store_overflow = 1;
    EXPECT_TRUE(output().ends_with(sheetEnd() + res::LoadString(res::kStrSheetStoreOverflow)));
}

TEST_F(Table, AStoreWithoutCellsSaysSoUnlessTheDataWasCut) {
    EXPECT_EQ(output(), res::LoadString(res::kStrSheetNoCells));
    c.out.pos = 0;
    // When the data was cut, an empty store no longer proves that the sheet has no cells, so
    // nothing is claimed.
    c.data_cut = true;
    EXPECT_EQ(output(), "");
}

TEST_F(Table, TheTableStopsShortOfTheOutputLimitAndSaysTheRestIsLeftOut) {
    c.settings.outdata = 3000;
    // A full row takes 79 characters and a line break, so 200 rows would need over 16,000 bytes.
    // The rows must end early enough to stay within 3000, and the message may then go beyond it.
    // Reaching the limit this way leaves read_stop at 0.
    for (int i = 0; i < 200; ++i) text(0, i, 0, "row");
    const std::string got = output();
    EXPECT_TRUE(got.ends_with(res::LoadString(res::kStrDataOmitted)));
    EXPECT_EQ(got.find("[sheet end]"), std::string::npos);
    EXPECT_LE(got.size(), 3000 + res::LoadString(res::kStrDataOmitted).size());
    EXPECT_EQ(c.read_stop, 0);
}

}  // namespace

// The content-stream interpreter and the character placement through the
// converter row, read back from the page grid: where positions put text,
// which strings are shown, how kerning, overprinted copies, blank runs,
// CID and ToUnicode fonts and vertical fonts come out.
#include "pdf_fixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using test::contentStream;
using test::pdfOf;

class PdfContentTest : public test::PdfPagesFixture {
protected:
    // One page drawing `content` with font /F1 (object 3, a Type1 font
    // unless given) and any further objects from 6 on.
    std::string page(const std::string& content, const std::string& font = kHelvetica,
                     const std::vector<std::string>& more = {}) {
        std::vector<std::string> objects = {
            "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids [4 0 R] /Count 1 >>", font,
            "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 3 0 R >> >> /Contents 5 0 R >>",
            contentStream(content)};
        objects.insert(objects.end(), more.begin(), more.end());
        return pagesOf(pdfOf(objects));
    }
    static constexpr const char* kHelvetica = "<< /Type /Font /Subtype /Type1 /BaseFont /Helvetica >>";
};

// 72 points from the left is column 72 x 100 / 448 = 16 (gridRow starts
// at column 1); 700 points up is row 300 - 700 / 7 = 200.
const std::string kAt16(15, ' ');

TEST_F(PdfContentTest, TextPositionsBecomeRowsAndColumns) {
    struct Case {
        const char* content;
        int row;
        std::string text;
    } cases[] = {
        {"BT /F1 12 Tf 72 700 Td (Hello) Tj ET", 200, kAt16 + "Hello"},
        {"BT /F1 12 Tf 72 700 Td (Hello) Tj 20 0 Td (World) Tj ET", 200, kAt16 + "HelloWorld"},
        {"BT /F1 12 Tf 1 0 0 1 72 700 Tm (Hello) Tj 1 0 0 1 0 0 Tm (World) Tj ET", 200, kAt16 + "HelloWorld"},
        {"BT /F1 12 Tf 72 700 Td (Hello) Tj T* (World) Tj ET", 201, kAt16 + "World"},
        {"BT /F1 12 Tf 72 700 Td (Hello)' ET", 201, kAt16 + "Hello"},
        {"1 0 0 1 72 0 cm BT /F1 12 Tf 1 0 0 1 0 700 Tm (Hello) Tj ET", 200, kAt16 + "Hello"},
        {"q q q q q q q q q q q q Q Q Q Q Q Q Q Q Q Q Q Q BT /F1 12 Tf 72 700 Td (Hello) Tj ET", 200, kAt16 + "Hello"},
    };
    for (const Case& k : cases) {
        page(k.content);
        EXPECT_EQ(gridRow(k.row), k.text) << k.content;
    }
}

TEST_F(PdfContentTest, StringsWithoutAShowOperatorShowNothing) {
    for (const char* content : {"BT /F1 12 Tf 72 700 Td (Hello) ' ET", "BT /F1 12 Tf 72 700 Td 0 0 (Hello) \" ET",
                                "BT /F1 12 Tf 72 700 Td (Hello) ET"}) {
        page(content);
        EXPECT_EQ(gridRow(200), "") << content;
        EXPECT_EQ(gridRow(201), "") << content;
    }
}

TEST_F(PdfContentTest, KerningNumbersRightAfterAStringLeaveEmptyCells) {
    struct Case {
        const char* array;
        std::string text;
    } cases[] = {
        {"[(Hello)-300(World)]", "Hello World"},
        {"[(Hello)-1000(World)]", "Hello  World"},
        {"[(Hello) -300 (World)]", "HelloWorld"},
        // After a hex string the number moves the column by -(k / advance)
        // / 150, one more only when the hex string itself showed more than
        // three one-byte characters.
        {"[(abcd)<0022>-1000(e)]", "abcdA e"},
        {"[<0022002200220022>-1000(e)]", "AAAA  e"},
    };
    for (const Case& k : cases) {
        page(std::string("BT /F1 12 Tf 72 700 Td ") + k.array + " TJ ET");
        EXPECT_EQ(gridRow(200), kAt16 + k.text) << k.array;
    }
}

TEST_F(PdfContentTest, ACopyDrawnOverTheTextIsShownByItsRules) {
    // A Type0 font without ToUnicode: hex strings of four digits that
    // begin 8 are Shift-JIS pairs (8EA9 is 漢).
    const std::string cidFont = "<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H >>";
    struct Case {
        const char* content;
        std::string font;
        std::string text;
    } cases[] = {
        {"BT /F1 12 Tf 72 700 Td <8EA9> Tj ET BT /F1 12 Tf 72 700 Td <8EA9> Tj ET", cidFont, kAt16 + "\x8E\xA9"},
        {"BT /F1 12 Tf 72 700 Td (ab) Tj ET BT /F1 12 Tf 72 700 Td (ab) Tj ET", kHelvetica, kAt16 + "abab"},
        {"BT /F1 12 Tf 72 700 Td (ab) Tj 0.05 0.05 Td (ab) Tj ET", kHelvetica, kAt16 + "ab"},
    };
    for (const Case& k : cases) {
        page(k.content, k.font);
        EXPECT_EQ(gridRow(200), k.text) << k.content;
    }
}

// At 20 times the size two characters (four counted) and a move of 3
// text units (column 29) leave 6 columns to take back: the next
// character goes to column 22, and on over the empty cells to the text.
TEST_F(PdfContentTest, ColumnsTakenBackAfterALargeMoveCloseTheGap) {
    const std::string cidFont = "<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H >>";
    page("BT /F1 12 Tf 20 0 0 20 72 700 Tm <8EA98EA9> Tj 3 0 Td <8EA9> Tj ET", cidFont);
    EXPECT_EQ(gridRow(200), kAt16 + "\x8E\xA9\x8E\xA9\x8E\xA9");
}

TEST_F(PdfContentTest, StringBytesDecodeByTheFont) {
    const std::string cidFont = "<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H >>";
    const std::string cmap = contentStream(
        "/CIDInit /ProcSet findresource begin 12 dict begin begincmap\n"
        "1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
        "1 beginbfchar <0041> <3042> endbfchar\nendcmap CMapName currentdict /CMap defineresource pop end end");
    const std::string unicodeFont = "<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H /ToUnicode 6 0 R >>";
    struct Case {
        const char* what;
        const char* content;
        std::string font;
        std::string text;
    } cases[] = {
        {"apostrophe without a table", "(It's)", kHelvetica, "Its"},
        {"CID 34", "<0022>", cidFont, "A"},
        {"Shift-JIS pair", "<8EA9>", cidFont, "\x8E\xA9"},
        {"ToUnicode", "<0041>", unicodeFont, "\x82\xA0"},
    };
    for (const Case& k : cases) {
        page(std::string("BT /F1 12 Tf 72 700 Td ") + k.content + " Tj ET", k.font, {cmap});
        EXPECT_EQ(gridRow(200), kAt16 + k.text) << k.what;
    }
}

TEST_F(PdfContentTest, AHexStringWithAWideCharacterSpacingMovesOnByIt) {
    const std::string cidFont = "<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H >>";
    // Tc 10 is a spacing of 500 against a half size of 300 (10 points):
    // each character moves on by 2 x 500 / 300 + 1 = 4 columns more.
    page("BT /F1 6 Tf 10 Tc 72 700 Td <00220023> Tj ET", cidFont);
    EXPECT_EQ(gridRow(200), kAt16 + "A    B");
}

TEST_F(PdfContentTest, AVerticalFontRunsDownOneColumn) {
    const std::string cmap = contentStream(
        "begincmap 1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
        "2 beginbfchar <0001> <3042> <0002> <FF08> endbfchar endcmap");
    const std::string font = "<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-V /ToUnicode 6 0 R >>";
    page("BT /F1 12 Tf 72 700 Td <00010002> Tj ET", font, {cmap});
    EXPECT_EQ(gridRow(200), std::string(15, ' ') + "\x82\xA0");
    // "（" becomes its vertical form 81C8.
    EXPECT_EQ(gridRow(201), std::string(15, ' ') + "\x81\xC8");
}

TEST_F(PdfContentTest, DisplayModeTwoShowsTheOperatorsBeforeTheirText) {
    c.settings.table_mode = 2;
    page("BT /F1 12 Tf 72 700 Td (Hello) Tj T* (World) Tj ET");
    // The 21 bytes that end with "Td" from column 0 on ("T" there, as
    // gridRow starts at column 1), then ':' and the string.
    EXPECT_EQ(c.cells.cell_text(0)[1], 'T');
    EXPECT_EQ(gridRow(1), " /F1 12 Tf 72 700 Td:Hello");
    EXPECT_EQ(c.cells.cell_text(0)[2], '*');
    EXPECT_EQ(gridRow(2), std::string(20, ' ') + ":World");
}

TEST_F(PdfContentTest, DisplayModeTwoShowsAtMostFortyNineBlanksInARow) {
    c.settings.table_mode = 2;
    // After 'a' (column 22) 49 blanks are placed of 60, and the blank run
    // is taken back by 25: 'b' stands at 23 + 49 - 24.
    page("BT /F1 12 Tf 72 700 Td (a" + std::string(60, ' ') + "b) Tj ET");
    EXPECT_EQ(gridRow(1), " /F1 12 Tf 72 700 Td:a" + std::string(25, ' ') + "b");
}

// With five Japanese characters on the page a hex code 0A is shown as it
// is, a line end in column 44; a string drawn over it is not shown.
TEST_F(PdfContentTest, AStringDrawnOverALineEndIsNotShown) {
    const std::string cidFont = "<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H >>";
    page("BT /F1 12 Tf 72 700 Td <8EA98EA98EA98EA98EA9> Tj ET BT /F1 12 Tf 200 700 Td <0A> Tj ET "
         "BT /F1 12 Tf 200 700 Td (abc) Tj ET",
         cidFont);
    EXPECT_EQ(gridRow(200).substr(43), "\n");
}

// A character spacing above Tc 0.80 lets a kerning number move the column
// back to 0, where the operator's text fills the next 20 cells: the 'b'
// finds no empty cell and is written over the last one tried.
TEST_F(PdfContentTest, DisplayModeTwoWritesACharacterWithoutAFreeCellOverTheLastTried) {
    c.settings.table_mode = 2;
    page("BT /F1 12 Tf 1 Tc 72 700 Td [(a)1000000(b)] TJ ET");
    EXPECT_EQ(gridRow(1), "12 Tf 1 Tc 72 700 Tb:a");
}

TEST_F(PdfContentTest, ALongBlankRunIsTakenBackToHalf) {
    page("BT /F1 12 Tf 72 700 Td (a            b) Tj ET");
    EXPECT_EQ(gridRow(200), kAt16 + "a" + std::string(7, ' ') + "b");
}

TEST_F(PdfContentTest, ARunOfLineOperatorsStopsAtTheGridsEnd) {
    std::string content = "BT /F1 12 Tf 72 700 Td ";
    for (int i = 0; i < 20000; ++i) content += "(x)' ";
    page(content + "ET");
    const int last = c.cells.n_tbl - 4;
    EXPECT_EQ(gridRow(last), kAt16 + "x");
    EXPECT_EQ(gridRow(last + 1), "");
}

}  // namespace

namespace {

// /F1 a vertical font; /F2 a horizontal CID font without ToUnicode, whose
// hex codes are Adobe-Japan1 CIDs (0x13 "2", 0x16 "5", 0x11 "0"); /F3 a
// horizontal font with ToUnicode, decoded through Unicode in literal
// strings ("\000A" 2, "\000B" 0, "\000C" 平). 平 成 年 are <0001>-<0003>.
class BesideVerticalTest : public PdfContentTest {
protected:
    // One page drawing `content`, and a second drawing `next` when given.
    std::string vertical(const std::string& content, const std::string& next = "") {
        const std::string fonts = "<< /Type /Page /Parent 2 0 R /Resources << /Font << /F1 3 0 R /F2 7 0 R /F3 8 0 R >> >> ";
        const std::string kids = next.empty() ? "[4 0 R] /Count 1" : "[4 0 R 9 0 R] /Count 2";
        std::vector<std::string> objects = {
            "<< /Type /Catalog /Pages 2 0 R >>", "<< /Type /Pages /Kids " + kids + " >>",
            "<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-V /ToUnicode 6 0 R >>",
            fonts + "/Contents 5 0 R >>", contentStream(content),
            contentStream("begincmap 1 begincodespacerange <0000> <FFFF> endcodespacerange\n"
                          "6 beginbfchar <0001> <5E73> <0002> <6210> <0003> <5E74> <0041> <0032> <0042> <0030>\n"
                          "<0043> <5E73> endbfchar endcmap"),
            "<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H >>",
            "<< /Type /Font /Subtype /Type0 /BaseFont /X /Encoding /Identity-H /ToUnicode 6 0 R >>"};
        if (!next.empty()) objects.insert(objects.end(), {fonts + "/Contents 10 0 R >>", contentStream(next)});
        return pagesOf(pdfOf(objects));
    }
};

const std::string kHei = "\x95\xBD", kSei = "\x90\xAC", kNen = "\x94\x4E";

// 平成 run down column 16 from row 200; the digits are drawn 36 points
// lower (row 206), and 年 after them where they were drawn.
TEST_F(BesideVerticalTest, HalfWidthTextJoinsTheVerticalColumnTwoToARow) {
    const std::string start = "BT /F1 12 Tf 72 700 Td <00010002> Tj ";
    struct Case {
        const char* what;
        std::string content;
        std::vector<std::pair<int, std::string>> rows;
        std::string next = "";  // a second page's content
    } cases[] = {
        {"two digits below the column's end, the next vertical character below them",
         start + "/F2 12 Tf 0 -36 Td <00130016> Tj /F1 12 Tf 0 0 Td <0003> Tj ET",
         {{201, kAt16 + kSei}, {202, kAt16 + "25"}, {203, kAt16 + kNen}, {206, ""}}},
        {"a third digit through Unicode starts the next row",
         start + "/F3 12 Tf 0 -36 Td (\\000A\\000B\\000A) Tj /F1 12 Tf 0 0 Td <0003> Tj ET",
         {{202, kAt16 + "20"}, {203, kAt16 + "2"}, {204, kAt16 + kNen}, {206, ""}}},
        {"after a far move they go one row up from where they were drawn",
         start + "/F2 12 Tf 30 -36 Td <00130016> Tj ET",
         {{205, std::string(21, ' ') + "25"}, {206, ""}}},
        {"upright text far from the column leaves it", start + "/F3 12 Tf 40 -36 Td (\\000A\\000A) Tj ET",
         {{205, ""}, {206, std::string(24, ' ') + "22"}}},
        {"the next page's half-width text stays where it is drawn", start + "ET",
         {{500, kAt16 + "25"}}, "BT /F2 12 Tf 72 700 Td <00130016> Tj ET"},
    };
    for (const Case& k : cases) {
        vertical(k.content, k.next);
        for (const auto& [row, text] : k.rows) EXPECT_EQ(gridRow(row), text) << k.what << ", row " << row;
    }
}

// Turned text (a quarter-turned matrix) runs down a column pair; its
// half-width characters keep to the pair after a kerning gap moved the
// column away.
TEST_F(BesideVerticalTest, TurnedHalfWidthTextKeepsToItsColumnPair) {
    vertical("BT /F3 12 Tf 0 -1 1 0 72 700 Tm [(\\000C)-2000(\\000A\\000B)] TJ ET");
    EXPECT_EQ(gridRow(200), kAt16 + kHei);
    EXPECT_EQ(gridRow(201), kAt16 + "20");
}

}  // namespace

// HTML and spreadsheet XML to text: small pages in, the text pane's text
// out, with the document's default settings in the conversion.
#include "convert/html/html_to_text.h"

#include "res/string_ids.h"
#include "res/string_table.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using convert::Conversion;

// Expected after the text even when a page has no links, so exact comparisons append it and body()
// uses it to find where the text stops. The source view and the out-of-memory message are expected
// without it.
const std::string kAddressHeader = "\n\n--address----------------------------------\n\n";

// Holds one conversion and the buffer it writes into. A test changes c.settings and then calls
// convert() or body(); the settings stay changed for later calls in the same test, so the order of
// these steps matters.
class HtmlToText : public ::testing::Test {
protected:
    // Filled with 'x' rather than zeros, so the check for a closing zero in convert() shows that
    // the conversion wrote one. c.out holds a raw pointer into this vector, which therefore must
    // not be resized after SetUp().
    std::vector<char> buf = std::vector<char>(1048576 + 9000, 'x');
    Conversion c;

    void SetUp() override {
        c.settings.indata = 512000;
        c.settings.outdata = 1048576;
        // The capacity is the whole vector, 9000 bytes more than outdata, so text held to outdata
        // still leaves room for the address header.
        c.out = {buf.data(), buf.size(), 0};
    }
    // The whole text of `page`, checked to end with its zero.
    std::string convert(const std::string& page, int htmlOpt = 0, bool xml = false) {
        c.in_buf = page;
        // The size travels apart from in_buf and is the true one here; a test that wants a false
        // size has to call the engine directly.
        const int length = xml ? convert::html::XmlToText(c, htmlOpt, static_cast<int>(page.size()))
                               : convert::html::HtmlToText(c, htmlOpt, static_cast<int>(page.size()));
        // The text is read from the front of buf, so for a second conversion in one test this
        // holds only if writing began at the front again.
        EXPECT_EQ(static_cast<std::size_t>(length), c.out.pos);
        EXPECT_EQ(buf[static_cast<std::size_t>(length)], 0);
        return std::string(buf.data(), static_cast<std::size_t>(length));
    }
    // The text between the leading line break and the address list.
    std::string body(const std::string& page, int htmlOpt = 0, bool xml = false) {
        const std::string text = convert(page, htmlOpt, xml);
        // The header opens with two line breaks, so a text that ends in its own break keeps it: in
        // "ab\n" plus header the match starts at the second of the three breaks.
        const std::size_t end = text.find(kAddressHeader);
        EXPECT_TRUE(text.starts_with("\n") && end != std::string::npos) << text;
        // For "\nab" before the header, end is 3 and substr(1, 2) gives "ab". With no header the
        // whole text comes back, so the failed comparison shows all of it.
        return end == std::string::npos ? text : text.substr(1, end - 1);
    }
};

struct PageCase {
    const char* name;
    std::string page;
    std::string text;
};

// GoogleTest finds this through argument-dependent lookup and prints the name instead of the
// struct's raw bytes. The instantiated tests are numbered, so the name is what tells the rows
// apart in a failure.
void PrintTo(const PageCase& p, std::ostream* os) { *os << p.name; }

class HtmlPages : public HtmlToText, public ::testing::WithParamInterface<PageCase> {};

TEST_P(HtmlPages, GiveTheirText) { EXPECT_EQ(body(GetParam().page), GetParam().text); }

// Non-ASCII results are Shift-JIS whatever the page's encoding: UTF-8 E3 81 82, EUC-JP A4 A2 and
// JIS 24 22 between escapes all become 82 A0. Entity output is not read again, so "&amp;lt;" gives
// "&lt;" and not "<". An image inside a link is written as <a-img> after the link's mark, while
// one outside shows its alt text.
INSTANTIATE_TEST_SUITE_P(
    TagsEntitiesAndCharacters, HtmlPages,
    ::testing::Values(
        PageCase{"SourceLineEndsAreCollapsedAway", "first\r\n\t  second\nthird", "firstsecondthird"},
        PageCase{"BoldUnderlineItalicMarks", "<b>bold</b><u>under</u><i>it</i>", " [bold] <<under>> <it> "},
        PageCase{"HeadingsParagraphsBreaksAndRules", "<h1>T</h1><h2>S</h2><p>a<br>b<hr>c",
                 "$:T\n#:S\n\na\nb\n" + std::string(78, '-') + "\nc"},
        PageCase{"ListItemsGetBullets", "<ul><li>one<li>two</ul>", "\n\n   \x81\x45one\n   \x81\x45two\n"},
        PageCase{"StyleTextIsDropped", "<style>p { color: red }</style>shown", "shown"},
        PageCase{"PreKeepsItsLineEnds", "<pre>a\n b</pre>", "\na\n b"},
        PageCase{"CommentsAreSkipped", "a<!-- <b> hidden -->b", "ab"},
        PageCase{"OptionsAreBarred", "<select><option>x<option>y</select>", "|x|y"},
        PageCase{"EntitiesOfTheTable", "&quot;&lt;&gt;&amp;&reg;&copy;&nbsp;&hellip;&#149;",
                 "'<>&[R][C] \x81\x64\x81\x45"},
        PageCase{"ArrowsInShiftJis", "&rarr;&larr;&uarr;&darr;", "\x81\xA8\x81\xA9\x81\xAA\x81\xAB"},
        PageCase{"AnUnknownEntityStaysAsWritten", "&foo; &#12354; &amp;lt;", "&foo; &#12354; &lt;"},
        PageCase{"AnEntityWithoutItsSemicolonTakesOnlyItsName", "a&nbspb", "a b"},
        PageCase{"Utf8ByItsMetaTag", "<meta charset=\"utf-8\">\xE6\x97\xA5\xE6\x9C\xAC", "\x93\xFA\x96\x7B"},
        PageCase{"Utf8ByTheGuess", "<p>\xE3\x81\x82\xE3\x81\x84</p>", "\n\x82\xA0\x82\xA2"},
        PageCase{"EucJpByTheGuess", "<p>\xC6\xFC\xCB\xDC\xA4\xA2</p>", "\n\x93\xFA\x96\x7B\x82\xA0"},
        PageCase{"ShiftJisByItsMetaTagStaysAsItIs",
                 "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=Shift_JIS\">\x93\xFA\xE0\xA0",
                 "\x93\xFA\xE0\xA0"},
        PageCase{"ShiftJisAttributeTextStaysAsItIs", "<meta charset=shift_jis><img alt=\"\x93\xFA\xE0\xA0\">",
                 "<image><<\x93\xFA\xE0\xA0>>"},
        PageCase{"JisEscapes", "\x1B$B$\"$$\x1B(Bz", "\x82\xA0\x82\xA2z"},
        PageCase{"FourByteUtf8IsAStandIn", "<meta charset=utf-8>a\xF0\x9F\x98\x80z", "a?z"},
        PageCase{"ImagesAndInputs", "<img src=\"a.png\" alt=\"pic\"><a href=\"x\"><img src=b></a><input>",
                 "<image><<pic>> @01:<a-img><input>"}));

TEST_F(HtmlToText, APageWithNoTagsKeepsItsLineEndsUnderVerticalRules) {
    EXPECT_EQ(convert("one\ntwo"), "\nonetwo" + kAddressHeader);
    // The same page is converted again with one setting changed, so the kept line break can come
    // from nothing else.
    c.settings.vrule = true;
    EXPECT_EQ(convert("one\ntwo"), "\none\ntwo" + kAddressHeader);
}

TEST_F(HtmlToText, MarksAndArrowsFollowTheSettings) {
    c.settings.html_mode = 1;
    EXPECT_EQ(body("<b>x</b>"), "x");
    // html_mode is still 1 here. Each arrow becomes two ASCII characters, "v" being filled up with
    // a blank, which matches the two bytes of the Shift-JIS arrows.
    c.settings.ascii_fixed = true;
    EXPECT_EQ(body("&rarr;&darr;"), "->v ");
}

TEST_F(HtmlToText, LinksAreMarkedAndListedInOrder) {
    // Quoted and bare addresses and tags in either case count alike. The anchor with just a name
    // shows it in the text but takes no number and no line in the list.
    EXPECT_EQ(convert("<a href=\"http://h/a\">A</a> <A HREF=http://h/b>B</A><a name=\"top\">"),
              "\n @01:A @02:B <top> " + kAddressHeader + "@01 http://h/a\n@02 http://h/b\n");
    std::string page;
    // The link text is a bare dot, so an address such as u640 can appear in the output through the
    // list alone.
    for (int i = 1; i <= 642; ++i) page += "<a href=\"u" + std::to_string(i) + "\">.</a>";
    const std::string text = convert(page);
    EXPECT_NE(text.find(" @A0:"), std::string::npos);
    EXPECT_NE(text.find(" @a0:"), std::string::npos);
    // The first character counts tens through 0-9, A-Z, a-z and then {, | and }. That makes } the
    // 64th ten, so "}0" is 64 * 10 + 0 = 640.
    const std::string last = " @}0:.";  // the mark of 640
    EXPECT_NE(text.find(last + last + last), std::string::npos) << "the 641st and 642nd keep the mark of the 640th";
    EXPECT_NE(text.find("@}0 u640\n"), std::string::npos);
    EXPECT_EQ(text.find("u641"), std::string::npos);
}

struct TableCase {
    const char* name;
    int htmlOpt;
    int htmlMode;
    std::string page;
    std::string text;
};

void PrintTo(const TableCase& t, std::ostream* os) { *os << t.name; }

class HtmlTables : public HtmlToText, public ::testing::WithParamInterface<TableCase> {};

TEST_P(HtmlTables, AreLaidOutInColumns) {
    // Must be set before body() runs the conversion; htmlOpt is passed with the call instead.
    c.settings.html_mode = GetParam().htmlMode;
    EXPECT_EQ(body(GetParam().page, GetParam().htmlOpt), GetParam().text);
}

const std::string kOneRow = "<table><tr><td>a</td><td>bb</td></tr></table>";

// A column is as wide as its longest line, and a blank row closes the table: "long" makes "s" into
// "s   ". Text with a colspan widens no column, so in the rowspan case both columns under "big"
// have width 0 and leave just "||". The separator case splits its literal after \x08 because the
// following "bb" would otherwise be read as more hex digits.
INSTANTIATE_TEST_SUITE_P(
    Tables, HtmlTables,
    ::testing::Values(
        TableCase{"VerticalBars", 1, 0, kOneRow, "\na|bb|\n |  |\n"},
        TableCase{"BlanksWithoutRules", 0, 0, kOneRow, "\na bb \n     \n"},
        TableCase{"ColumnSeparatorByte", 2, 0, kOneRow, "\na\x08"
                                                         "bb\x08\n \x08  \x08\n"},
        TableCase{"NoBarsInTheSecondMode", 1, 1, kOneRow, "\na bb \n     \n"},
        TableCase{"RowsLineUp", 1, 0, "<table><tr><td>long</td><td>x</td></tr><tr><td>s</td><td>yy</td></tr></table>",
                  "\nlong|x |\ns   |yy|\n    |  |\n"},
        TableCase{"LineBreaksInACell", 1, 0, "<table><tr><td>a<br>bcd</td><td>e</td></tr></table>",
                  "\na  |e|\nbcd| |\n   | |\n"},
        TableCase{"ColspanTextRunsOverTheNextColumn", 1, 0,
                  "<table><tr><td colspan=2>wide text</td></tr><tr><td>aa</td><td>bb</td></tr></table>",
                  "\nwide text|\naa|bb|\n  |  |\n"},
        TableCase{"ColspanSharesTheRowspanOfItsColumn", 1, 0,
                  "<table><tr><td colspan=2 rowspan=2>big</td><td>c</td></tr><tr><td>d</td></tr></table>",
                  "\nbig|c|\n||d|\n|| |\n"},
        TableCase{"RowspanSkipsTheCoveredColumn", 1, 0,
                  "<table><tr><td rowspan=\"2\">r</td><td>a</td></tr><tr><td>b</td></tr></table>",
                  "\nr|a|\n |b|\n | |\n"},
        TableCase{"NestedTablesArePiecesOfTheirOwn", 1, 0,
                  "<table><tr><td>o<table><tr><td>i</td></tr></table></td></tr></table>",
                  "\no|\n |\n\ni|\n |\n\n|\n|\n"}));

TEST_F(HtmlToText, ALongCellContinuesOnFurtherLinesBreakingBetweenWords) {
    const std::string words = "alpha beta gamma delta epsilon zeta eta theta iota kappa lambda mu nu xi omicron";
    const std::string text = body("<table><tr><td>" + words + "</td></tr></table>", 1);
    std::vector<std::string> lines;
    // Starts at 1 to pass over the line break that opens the table, and collects what stands
    // before each further break.
    for (std::size_t at = 1, end; (end = text.find('\n', at)) != std::string::npos; at = end + 1)
        lines.push_back(text.substr(at, end - at));
    // Two lines of text and the closing blank row. It is an ASSERT because the next checks index
    // into lines.
    ASSERT_EQ(lines.size(), 3u) << text;
    EXPECT_EQ(lines[0].size(), lines[1].size());
    EXPECT_EQ(lines[0].substr(0, 64), words.substr(0, 64)) << "the first line is full";
    // Needed beside the next check: if "omicron" were missing, npos + 1 would wrap to 0 and match
    // a line that starts with "micron".
    EXPECT_NE(lines[1].find("omicron"), std::string::npos);
    EXPECT_EQ(lines[1].find("micron"), lines[1].find("omicron") + 1) << "no word is split: " << text;
}

TEST_F(HtmlToText, ALargerTextSizeWidensTheCellLine) {
    c.settings.txtsiz = 0;
    // One unbroken word, so a wrap at any width would show as an extra line. With the default
    // settings the 80 characters of the test above already take two.
    const std::string cell(150, 'w');
    EXPECT_EQ(body("<table><tr><td>" + cell + "</td></tr></table>", 1), "\n" + cell + "|\n" + std::string(150, ' ') + "|\n");
}

TEST_F(HtmlToText, ATableLongerThanTheGridIsWrittenInPiecesThatKeepTheirWidths) {
    c.settings.n_tbl = 9000;  // 35 grid lines
    std::string page = "<table><tr><td>wide cell</td><td>b</td></tr>";
    for (int i = 0; i < 60; ++i) page += "<tr><td>" + std::to_string(i) + "</td><td>b</td></tr>";
    page += "</table>";
    const std::string text = body(page, 1);
    // "wide cell" is 9 characters, so "59" is followed by 7 blanks. Measured by its own rows, a
    // later piece would be just 2 wide.
    EXPECT_NE(text.find("\n59       |b|\n"), std::string::npos) << "the last row keeps the first piece's widths: " << text;
    EXPECT_NE(text.find("\n0        |b|\n"), std::string::npos);
    // The heading row and 60 numbered rows make 61 line ends, and the break that opens the table
    // brings the count to at least 62.
    EXPECT_GT(std::count(text.begin(), text.end(), '\n'), 61);
}

TEST_F(HtmlToText, APageThatBreaksOffInsideATableStillShowsIt) {
    EXPECT_EQ(body("<table><tr><td>cut", 1), "\ncut|\n   |\n");
}

TEST_F(HtmlToText, TheSourceViewShowsTheMarkupIndentedByTableDepth) {
    c.settings.src_view = 2;
    const std::string page = "<p>\xE3\x81\x82</p>\n<table>\n<tr><td>x</td></tr>\n</table>\nend";
    // Needs convert() and not body(), since the source view has neither the leading break nor the
    // address header. The UTF-8 bytes also stay unconverted here.
    EXPECT_EQ(convert(page), page) << "copied as it stands without vertical rules";
    c.settings.vrule = true;
    // Lines that begin inside the table get a tab, and so does the one with the closing tag,
    // because the table is still open where that line starts.
    EXPECT_EQ(convert(page), "<p>\x82\xA0</p>\n<table>\n\t<tr><td>x</td></tr>\n\t</table>\nend");
}

TEST_F(HtmlToText, XmlSheetRowsAndCellsAreATableOfAtMost48Columns) {
    const std::string sheet =
        "<?xml version=\"1.0\"?><worksheet><sheetData><row r=\"1\"><c r=\"A1\"><v>1</v></c><c r=\"B1\"><v>22</v></c></row>"
        "<row r=\"2\"><c r=\"A2\"><v>333</v></c></row></sheetData></worksheet>";
    // The second row has no second cell, yet it is padded to the full width of that column.
    EXPECT_EQ(body(sheet, 1, true), "\n1  |22|\n333|  |\n   |  |\n");
    const std::string inline_ = "<sheetData><row><c t=\"inlineStr\"><is><t>\xE6\x97\xA5\xE6\x9C\xAC</t></is></c></row></sheetData>";
    EXPECT_EQ(body(inline_, 0, true), "\n\x93\xFA\x96\x7B \n     \n") << "UTF-8 text by the guess";
    std::string wide = "<sheetData><row>";
    for (int i = 0; i < 60; ++i) wide += "<c>" + std::string(1, static_cast<char>('A' + i % 26)) + "</c>";
    wide += "</row></sheetData>";
    const std::string text = body(wide, 1, true);
    // The sheet's row and the closing blank row have 48 bars each; the other 12 of the 60 cells
    // add none.
    EXPECT_EQ(std::count(text.begin(), text.end(), '|'), 2 * 48) << text;
}

TEST_F(HtmlToText, TheEnspEntityIsHtmlOnly) {
    EXPECT_EQ(body("a&ensp;b"), "a b");
    EXPECT_EQ(body("a&ensp;b", 0, true), "a&ensp;b");
}

TEST_F(HtmlToText, WithoutMemoryForTheGridTheTextSaysSoWithTheSiteCode) {
    // Asks for a grid too large to allocate, which leads both engines to their error text.
    c.settings.n_tbl = 2000000000;
    const std::string memory = res::LoadString(res::kStrMemory);
    EXPECT_EQ(convert("<p>x"), memory + " 015");
    // The write position is put back by hand before the second error text; the tests that convert
    // successfully several times leave it alone.
    c.out.pos = 0;
    EXPECT_EQ(convert("<p>x", 0, true), memory + " 014");
}

TEST_F(HtmlToText, HostilePagesGiveTextWithinTheLimits) {
    const std::string nested = [] {
        std::string s;
        for (int i = 0; i < 10000; ++i) s += "<table><tr><td><div><b>";
        return s + "deep";
    }();
    EXPECT_NE(convert(nested).find("deep"), std::string::npos);
    EXPECT_NE(body("<!-- never closed " + std::string(20000, 'c')).find("cccc"), std::string::npos);
    EXPECT_EQ(convert("<a href=\"unclosed"), "\n @01:" + kAddressHeader + "@01 unclosed\n") << "an unclosed tag ends with the data";
    std::string entities;
    for (int i = 0; i < 1000; ++i) entities += "&amp;amp;";
    // Each "&amp;amp;" becomes the 5 characters "&amp;". Reading the result again would leave 1
    // character each, 1000 in all.
    EXPECT_EQ(body(entities).size(), 5000u) << "each entity is read once";
    c.in_buf = "<p>short";
    // The 2 counts the leading line break and the one from <p>, the 5 is "short".
    EXPECT_EQ(convert::html::HtmlToText(c, 0, 2000000000), static_cast<int>(2 + 5 + kAddressHeader.size()))
        << "a claimed size past the data reads only the data";
    c.settings.outdata = 100;
    EXPECT_LT(convert(std::string(5000, 'z')).size(), 100 + kAddressHeader.size() + 2);
}

// Every cut and a flipped byte in every few of a page with tables, links
// and entities, converted with a small grid in both engines and the source
// form: the text always ends with its zero within the buffer.
TEST_F(HtmlToText, CutAndCorruptedPagesStayWithinTheirBuffer) {
    const std::string page =
        "<html><meta charset=utf-8><h1>\xE8\xA6\x8B</h1><table><tr><td colspan=3 rowspan=2>a b c d e</td><th>x</th>"
        "</tr><tr><td>\x1B$B$\"\x1B(B</td></tr></table><ul><li>&amp;&rarr<li><a href=\"u\">l</a><img alt=q></ul>"
        "<!-- c --><pre>p\n</pre><sheetData><row><c>1</c></row></sheetData>";
    c.settings.n_tbl = 600;
    c.settings.outdata = 3000;
    // Runs up to and including page.size(), so the last round converts the whole page undamaged.
    for (std::size_t cut = 0; cut <= page.size(); ++cut) {
        for (const bool xml : {false, true}) {
            std::string broken = page.substr(0, cut);
            // The XOR sets the top bit of an ASCII byte: '<' (3C) becomes 99, a Shift-JIS lead
            // byte with nothing after it.
            if (cut < page.size()) broken += static_cast<char>(page[cut] ^ 0xA5);
            // The settings follow from the cut, so a failing cut can be repeated alone. Source
            // view and htmlOpt both hang on cut % 3, so source view is paired with htmlOpt 0.
            c.settings.src_view = cut % 3 == 0 ? 2 : 0;
            c.settings.vrule = cut % 2 == 0;
            const std::string text = convert(broken, static_cast<int>(cut % 3), xml);
            ASSERT_LT(text.size(), buf.size()) << cut;
        }
    }
}

}  // namespace

// Word-processing tables on the character page: cells as wide as their
// declared widths, rules with the vertical-rule switch, widths carried
// from row to row, long cells wrapping within their width, nested tables
// laid out after the document, and a long table ending its page.
#include "convert/ooxml/word_layout.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using test::layOut;
using test::paragraph;

// A cell of `twips` width (0: no width element) holding `inner`.
std::string cell(const std::string& inner, int twips = 1440) {
    // Zero leaves out the whole w:tcPr, so the cell declares no width and the layout has to find
    // one, as the tests of carried widths need.
    const std::string width = twips ? "<w:tcPr><w:tcW w:w=\"" + std::to_string(twips) + "\" w:type=\"dxa\"/></w:tcPr>" : "";
    return "<w:tc>" + width + inner + "</w:tc>";
}
std::string row(const std::string& cells) { return "<w:tr><w:trPr></w:trPr>" + cells + "</w:tr>"; }
std::string table(const std::string& rows) { return "<w:tbl><w:tblPr><w:tblW w:w=\"0\"/></w:tblPr>" + rows + "</w:tbl>"; }

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// 1440 twips is 16 columns for the first cell; the second ends at column 31.
const std::string kTwoByTwo = table(row(cell(paragraph("a")) + cell(paragraph("b"))) + row(cell(paragraph("c")) + cell(paragraph("d"))));

TEST(WordTables, RulesFrameTheTableAndBarsCloseEachCellWhenTheSwitchIsOn) {
    const auto rows = layOut(kTwoByTwo, true);
    // The rule is 33 characters long, as are the rows between: their bars stand at columns 0, 17
    // and 32. It runs above and below the table, not between its rows.
    const std::string rule = "+" + std::string(31, '-') + "+";
    const std::vector<std::string> expected = {rule, "| a" + std::string(14, ' ') + "|b" + std::string(13, ' ') + "|",
                                               "| c" + std::string(14, ' ') + "|d" + std::string(13, ' ') + "|", rule};
    EXPECT_EQ(test::textRows(rows), expected);
    // textRows drops the blank rows, so the comparison above cannot show on which row the table
    // starts.
    EXPECT_EQ(rows[test::kTopRows], rule) << "the table starts where the flow was";
}

TEST(WordTables, WithoutTheSwitchCellsStandInTheirColumnsWithNoRules) {
    const auto rows = test::textRows(layOut(kTwoByTwo + paragraph("after")));
    // b stands at column 18 here as it does with the bars on; the switch adds the bars without
    // moving the text.
    const std::vector<std::string> expected = {"  a" + std::string(15, ' ') + "b", "  c" + std::string(15, ' ') + "d", "after"};
    EXPECT_EQ(rows, expected);
}

TEST(WordTables, ACellWithoutAWidthTakesTheWidthOfTheSameCellInAnEarlierRow) {
    // The first row declares 2880 and, by the default argument, 1440. The third row follows one
    // that has no widths either, so the widths must outlive a row without any.
    const std::string body = table(row(cell(paragraph("a"), 2880) + cell(paragraph("b"))) + row(cell(paragraph("c"), 0) + cell(paragraph("d"), 0)) +
                                   row(cell(paragraph("e"), 0) + cell(paragraph("f"), 0)));
    const auto rows = test::textRows(layOut(body));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[1].find('d'), rows[0].find('b'));
    EXPECT_EQ(rows[2].find('f'), rows[0].find('b'));
}

TEST(WordTables, ALongCellWrapsWithinItsWidthWhileTheOtherCellsStayOnTheFirstLine) {
    // 960 twips: a cell of 10 columns, nine of text and the bar.
    const std::string body = table(row(cell(paragraph("abcdefghijklmnop"), 960) + cell(paragraph("x"), 960)));
    const auto rows = test::textRows(layOut(body));
    ASSERT_EQ(rows.size(), 2u);
    // The 16 letters break into 9 and 7. The bar appears even with the rules off, behind the line
    // that goes on; the last line has none.
    EXPECT_EQ(rows[0].substr(0, 12), "  abcdefghi|");
    EXPECT_NE(rows[0].find('x'), std::string::npos);
    EXPECT_EQ(rows[1], "  jklmnop");
}

TEST(WordTables, ANestedTableLeavesItsNumberInTheCellAndIsLaidOutAfterTheDocument) {
    const std::string nested = table(row(cell(paragraph("inner"))));
    // A cell of a Word table has to end with a paragraph, hence the empty w:p after the nested
    // table.
    const std::string body = table(row(cell(paragraph("outer")) + cell(nested + "<w:p/>"))) + paragraph("end");
    const std::string text = convert::ooxml::layOutWordBody(test::wordBody(body), "", false);
    const auto rows = test::textRows(test::pageRows(text));
    ASSERT_EQ(rows.size(), 4u) << text;
    EXPECT_NE(rows[0].find("outer"), std::string::npos);
    EXPECT_NE(rows[0].find(" [Table1]"), std::string::npos);
    EXPECT_EQ(rows[1], "end");
    EXPECT_EQ(rows[2], "[Table1]");
    EXPECT_EQ(rows[3], "  inner");
}

TEST(WordTables, CellsAfterANestedTableKeepTheirColumns) {
    const std::string nested = table(row(cell(paragraph("inner"))));
    const std::string body = table(row(cell(paragraph("a")) + cell(paragraph("b")) + cell(paragraph("c"))) +
                                   row(cell(paragraph("d")) + cell(nested + "<w:p/>") + cell(paragraph("f"))));
    const auto rows = test::textRows(layOut(body));
    ASSERT_GE(rows.size(), 2u);
    // The label in the middle cell must take no more room than its cell, or f would stand further
    // right than c.
    EXPECT_EQ(rows[1].find('f'), rows[0].find('c')) << rows[1];
}

TEST(WordTables, NestedTablesPastTheFiftiethRepeatItsNumberAndTablesInNestedOnesComeLater) {
    std::string rows;
    for (int i = 0; i < 51; ++i) rows += row(cell(table(row(cell(paragraph("n" + std::to_string(i)))))));
    const std::string text = convert::ooxml::layOutWordBody(test::wordBody(table(rows)), "", false);
    // The leading blank counts the labels in the cells and leaves out the "[Table50]" line above
    // the laid-out table. The 50th and the 51st cell both carry the number 50.
    EXPECT_EQ(count(text, " [Table50]"), 2u);
    EXPECT_EQ(count(text, "Table51"), 0u);
    EXPECT_EQ(count(text, "n0"), 1u);
    EXPECT_EQ(count(text, "n50"), 0u) << "the 51st nested table is not kept";

    const std::string deeper = table(row(cell(table(row(cell(paragraph("middle")) + cell(table(row(cell(paragraph("deepest"))))))))));
    const auto laidOut = test::textRows(layOut(deeper));
    // Tables are numbered as they are met: the deepest gets number 2 while table 1 is laid out,
    // and its own rows come after that table.
    const std::vector<std::string> expected = {"   [Table1]", "[Table1]", "  middle" + std::string(10, ' ') + " [Table2]", "[Table2]", "  deepest"};
    EXPECT_EQ(laidOut, expected);
}

TEST(WordTables, CellsAfterTheHundredthShareTheStoredWidthOfTheHundredth) {
    std::string cells;
    for (int i = 1; i < 100; ++i) cells += cell(paragraph("x"), 144);
    // y and z are cells 101 and 102 and declare no width. The 144 twips of the first 99 cells, a
    // tenth of the hundredth's, would leave z far nearer to y than the 15 columns asked for.
    cells += cell(paragraph("w"), 1440) + cell(paragraph("y"), 0) + cell(paragraph("z"), 0);
    const auto rows = test::textRows(layOut(table(row(cells))));
    ASSERT_EQ(rows.size(), 1u);
    const std::size_t y = rows[0].find('y');
    const std::size_t z = rows[0].find('z');
    ASSERT_NE(z, std::string::npos) << rows[0];
    EXPECT_GE(z - y, 15u) << "1440 twips, as the hundredth cell: " << rows[0];
}

TEST(WordTables, ATableEndingPastRowFiftyStartsANewPage) {
    const auto tableOf = [](int rowCount) {
        std::string rows;
        for (int i = 0; i < rowCount; ++i) rows += row(cell(paragraph("r")));
        return convert::ooxml::layOutWordBody(test::wordBody(table(rows) + paragraph("after")), "", false);
    };
    // 45 one-line rows below the top margin end past row fifty and bring the separator; the ten
    // rows of the last check are the counterpart that stays on the first page.
    const std::string text = tableOf(45);
    const std::size_t separator = text.find("-[page 2]");
    ASSERT_NE(separator, std::string::npos);
    EXPECT_GT(text.find("after"), separator);
    EXPECT_EQ(count(tableOf(10), "-[page"), 0u);
}

}  // namespace

// Word-processing bodies laid out on the character page: paragraphs from
// the top margin, run text with its entities, line wrapping, hard and page
// breaks, pictures in the middle of their boxes, text boxes at their
// anchors and alternate content read once.
#include "convert/ooxml/word_layout.h"

#include "platform/encoding.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

using test::layOut;
using test::paragraph;

std::string repeated(const std::string& part, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += part;
    return out;
}

TEST(WordBody, ParagraphsStartAtTheTopMarginRowAndRowsAreAsWideAsTheWidestText) {
    const std::string text = convert::ooxml::layOutWordBody(test::wordBody(paragraph("first") + paragraph("second")), "", false);
    const std::vector<std::string> rows = test::pageRows(text);
    ASSERT_EQ(rows.size(), static_cast<std::size_t>(test::kTopRows + 2));
    // pageRows drops the blanks at row ends: the top rows compare as empty though each is 11
    // blanks in the text.
    for (int r = 0; r < test::kTopRows; ++r) EXPECT_EQ(rows[static_cast<std::size_t>(r)], "") << r;
    EXPECT_EQ(rows[test::kTopRows], "first");
    EXPECT_EQ(rows[test::kTopRows + 1], "second");
    EXPECT_EQ(text.substr(0, 13), std::string(11, ' ') + "\r\n") << "six columns of text and five more";
}

TEST(WordBody, RunTextDecodesItsEntitiesAndEndsAtItsClosingTag) {
    const auto rows = layOut("<w:p><w:r><w:t xml:space=\"preserve\">a &lt;b&gt; &amp; &quot;c&quot; &apos;</w:t></w:r>"
                             "<w:r><w:rPr><w:b/></w:rPr><w:t>!</w:t></w:r></w:p>");
    // The two runs join without a gap, the run properties between them add nothing, and &apos;
    // comes through as written while the other four entities are decoded.
    EXPECT_EQ(rows[test::kTopRows], "a <b> & \"c\" &apos;!");
}

TEST(WordBody, ALongLineBreaksAtABlankPastTheWidthOrHardWithoutSplittingACharacter) {
    const auto words = layOut(paragraph(repeated("abcd ", 26)));
    // Of the 130 characters, the blank at column 99 does not break the line and the next one, at
    // 104, does: 21 words stand on the first row and 5 on the second.
    EXPECT_EQ(words[test::kTopRows], repeated("abcd ", 20) + "abcd");
    EXPECT_EQ(words[test::kTopRows + 1], repeated("abcd ", 4) + "abcd");
    const std::string kanji = platform::utf8ToSjis("漢");
    const auto wide = layOut(paragraph(repeated(kanji, 60)));
    // Without a blank the line runs on to 110 columns, 55 characters of two bytes; the other 5 go
    // to the next row.
    EXPECT_EQ(wide[test::kTopRows], repeated(kanji, 55)) << "the pair at the width stays whole";
    EXPECT_EQ(wide[test::kTopRows + 1], repeated(kanji, 5));
}

TEST(WordBody, AHardBreakEndsTheLineAndAFullWidthBlankTakesTwoColumns) {
    const auto rows = layOut("<w:p><w:r><w:t>one</w:t><w:br/><w:t>" + platform::utf8ToSjis("　two") + "</w:t></w:r></w:p>");
    EXPECT_EQ(rows[test::kTopRows], "one");
    // The full-width blank is one two-byte character and comes out as two plain blanks at the
    // start of the new line.
    EXPECT_EQ(rows[test::kTopRows + 1], "  two");
}

TEST(WordBody, APageBreakPastRowTwentyStartsAPageWithItsSeparatorAndAnEarlyOneIsIgnored) {
    const std::string pageBreak = "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>";
    // The break comes after one line, far above row twenty, and starts no page; the 25 lines of
    // the second body take its break past that row.
    const std::string early = convert::ooxml::layOutWordBody(test::wordBody(paragraph("a") + pageBreak + paragraph("b")), "", false);
    EXPECT_EQ(early.find("[page"), std::string::npos) << early;

    const std::string body = repeated(paragraph("line"), 25) + pageBreak + paragraph("after");
    const std::string text = convert::ooxml::layOutWordBody(test::wordBody(body), "", false);
    // An empty line without the usual padding goes before the separator; the two line ends in a
    // row show it.
    EXPECT_NE(text.find("\r\n\r\n-[page 2]" + std::string(80, '-')), std::string::npos) << text;
    const auto rows = test::pageRows(text);
    const auto after = std::find(rows.begin(), rows.end(), "after");
    const auto separator = std::find(rows.begin(), rows.end(), "-[page 2]" + std::string(80, '-'));
    ASSERT_NE(after, rows.end());
    ASSERT_NE(separator, rows.end());
    EXPECT_GT(after - separator, 0) << "the text goes on on the new page";
    EXPECT_EQ(text.find("-[page 3]"), std::string::npos);
}

TEST(WordBody, APictureShowsItsMediaNameInTheMiddleOfItsBox) {
    const std::string rels = "<Relationships><Relationship Id=\"rId3\" Type=\"http://x/relationships/image\" Target=\"media/image1.png\"/>"
                             "<Relationship Id=\"rId4\" Type=\"http://x/relationships/styles\" Target=\"styles.xml\"/></Relationships>";
    const auto picture = [&](const std::string& id) {
        return "<w:p><w:r><w:drawing><wp:inline><wp:extent cx=\"1300000\" cy=\"640000\"/><a:graphic><pic:pic><pic:blipFill>"
               "<a:blip r:embed=\"" + id + "\"/></pic:blipFill></pic:pic></a:graphic></wp:inline></w:drawing></w:r></w:p>";
    };
    // 20 columns by 4 rows: the label two rows down, its middle near column 10.
    const auto rows = layOut(picture("rId3") + paragraph("caption"), false, rels);
    EXPECT_EQ(rows[test::kTopRows + 2], "    [image1.png]");
    const auto next = std::find(rows.begin(), rows.end(), "caption");
    EXPECT_GT(next - rows.begin(), test::kTopRows + 2) << "the text goes on below the picture";
    // rId150 has no relationship in `rels` and shows as [Image]; rId4 has one of another type.
    // Both labels start at column 4 like the longer name above, so the start does not depend on
    // the label's length.
    const auto numbered = test::textRows(layOut(picture("rId150") + picture("rId4"), false, rels));
    ASSERT_EQ(numbered.size(), 2u);
    EXPECT_EQ(numbered[0], "    [Image]");
    EXPECT_EQ(numbered[1], "    []") << "a relationship that is no picture has no name";
}

TEST(WordBody, AlternateContentShowsItsChoiceAndNeverItsFallback) {
    const auto rows = layOut("<w:p><w:r><mc:AlternateContent><mc:Choice Requires=\"wps\"><w:t>chosen</w:t></mc:Choice>"
                             "<mc:Fallback><w:pict><w:t>fallback</w:t></w:pict></mc:Fallback></mc:AlternateContent></w:r></w:p>" +
                             paragraph("next"));
    // "next" shows that the skipping ends with the fallback and does not swallow the paragraphs
    // behind it.
    EXPECT_EQ(test::textRows(rows), (std::vector<std::string>{"chosen", "next"}));
}

TEST(WordBody, ATextBoxGoesToItsAnchorAndTheFlowGoesOnWhereItWas) {
    // The place comes from the two wp:posOffset values; the shape's own a:off of 0 and 0 must not
    // pull the box to the page's corner.
    const std::string box =
        "<w:p><w:r><w:drawing><wp:anchor><wp:positionH relativeFrom=\"page\"><wp:posOffset>1300000</wp:posOffset></wp:positionH>"
        "<wp:positionV relativeFrom=\"page\"><wp:posOffset>3400000</wp:posOffset></wp:positionV>"
        "<wp:extent cx=\"1300000\" cy=\"640000\"/><a:graphic><wps:wsp><wps:spPr><a:xfrm><a:off x=\"0\" y=\"0\"/>"
        "<a:ext cx=\"1300000\" cy=\"640000\"/></a:xfrm></wps:spPr><wps:txbx><w:txbxContent>" +
        paragraph("boxed") + "</w:txbxContent></wps:txbx></wps:wsp></a:graphic></wp:anchor></w:drawing></w:r></w:p>";
    const auto rows = layOut(paragraph("before") + box + paragraph("after"));
    EXPECT_EQ(rows[test::kTopRows], "before");
    EXPECT_EQ(rows[20], std::string(20, ' ') + "boxed") << "row 3400000 / 170000, column 1300000 / 65000";
    const auto after = std::find(rows.begin(), rows.end(), "after");
    ASSERT_NE(after, rows.end());
    // The flow has to take up its own row again after the box, or "after" would stand below row
    // 20.
    EXPECT_LT(after - rows.begin(), 20) << "the flow does not jump to the box";
}

TEST(WordBody, FramesAndVmlTextBoxesStandWhereTheirNumbersPutThem) {
    // x 2400 / 80 = 30 less 10 columns, y 4000 / 200 = 20 rows and one for
    // the page.
    const auto framed = layOut("<w:p><w:pPr><w:framePr w:w=\"2000\" w:x=\"2400\" w:y=\"4000\" w:hAnchor=\"page\" "
                               "w:vAnchor=\"page\"/></w:pPr><w:r><w:t>framed</w:t></w:r></w:p>");
    ASSERT_GT(framed.size(), 21u);
    EXPECT_EQ(framed[21], std::string(20, ' ') + "framed");
    // margin-left 60 / 6 and margin-top 55 / 11, each past the margins.
    const auto vml = layOut(paragraph("first") + "<w:p><w:r><w:pict><v:shape style=\"position:absolute;margin-left:60pt;"
                            "margin-top:55pt;width:120pt;height:30pt\"><v:textbox><w:txbxContent>" + paragraph("vml box") +
                            "</w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>" + paragraph("next"));
    ASSERT_GT(vml.size(), 13u);
    // The box stands at row 5 + 8 and column 10 + 8. substr(18) looks at the row from that column
    // on, so what stands before it is not checked.
    EXPECT_EQ(vml[13].substr(18), "vml box");
    EXPECT_EQ(vml[test::kTopRows], "first");
}

TEST(WordBody, ATextBoxAlignedOnItsLineStaysAtItsParagraphAndNothingGoesAboveIt) {
    // wp:align gives no distance, so the box has no row or column of its own to go to and takes
    // its paragraph's place in the flow.
    const std::string box =
        "<w:p><w:r><w:drawing><wp:anchor><wp:positionH relativeFrom=\"column\"><wp:align>center</wp:align></wp:positionH>"
        "<wp:positionV relativeFrom=\"line\"><wp:align>top</wp:align></wp:positionV><wp:extent cx=\"2879725\" cy=\"720090\"/>"
        "<wps:wsp><wps:txbx><w:txbxContent>" + paragraph("boxed") + "</w:txbxContent></wps:txbx></wps:wsp></wp:anchor></w:drawing></w:r></w:p>";
    const auto rows = layOut(paragraph("head") + paragraph("mid") + box + paragraph("tail"));
    const std::vector<std::string> expected = {"head", "mid", "boxed", "tail"};
    EXPECT_EQ(test::textRows(rows), expected);
    // textRows gives the order of the texts but not their rows; this check shows that the box
    // moved nothing away from the top margin.
    EXPECT_EQ(rows[test::kTopRows], "head");
}

TEST(WordBody, ABodyOfShortParagraphsShowsToItsLastOneThoughItsRowsOutgrowItsBytes) {
    std::string body;
    for (int i = 0; i < 3000; ++i) body += paragraph(std::to_string(i));
    const auto rows = test::textRows(layOut(body));
    ASSERT_FALSE(rows.empty());
    // A text cut short loses its end first, so the last of the 3000 numbers stands for the rest.
    EXPECT_EQ(rows.back(), "2999");
}

TEST(WordBody, ShapesAndCellsClaimingHugeSizesNeitherOverflowNorEndTheText) {
    // 2147483647 is the largest 32-bit int, so nothing can be added to it before it is divided;
    // the cell width of 9999999999 does not fit in 32 bits at all.
    const std::string far = "<w:p><w:r><w:pict><v:shape style=\"position:absolute;margin-top:2147483647;margin-left:999999999\">"
                            "<v:imagedata r:id=\"rId1\"/><v:textbox><w:txbxContent>" + paragraph("far") +
                            "</w:txbxContent></v:textbox></v:shape></w:pict></w:r></w:p>";
    const std::string wideCell = "<w:tc><w:tcPr><w:tcW w:w=\"9999999999\"/></w:tcPr>" + paragraph("wide") + "</w:tc>";
    std::string body;
    // A page break follows each shape, so 300 such claims are met in one text. The table and the
    // last paragraph come after them to show that the layout went on.
    for (int i = 0; i < 300; ++i) body += far + "<w:p><w:r><w:br w:type=\"page\"/></w:r></w:p>";
    body += "<w:tbl><w:tr>" + repeated(wideCell, 3) + "</w:tr></w:tbl>" + paragraph("last");
    const std::string text = convert::ooxml::layOutWordBody(test::wordBody(body), "", false);
    EXPECT_NE(text.find("wide"), std::string::npos);
    EXPECT_NE(text.find("last"), std::string::npos);
    // At 11 points to a row, 2147483647 points would be about 195 million rows for a single shape.
    EXPECT_LT(text.size(), 1000000u) << "no rows down to where the shapes claim to be";
}

TEST(WordBody, AnEmptyOrUnreadableBodyGivesOneRowOfBlanks) {
    // No text is zero columns wide, so the row has just the five extra blanks; the vertical-rule
    // switch is on here and adds nothing.
    EXPECT_EQ(convert::ooxml::layOutWordBody("", "", true), std::string(5, ' ') + "\r\n");
    EXPECT_EQ(test::textRows(test::pageRows(convert::ooxml::layOutWordBody("<w:t>stray</w:t", "", false))), std::vector<std::string>{})
        << "a run outside paragraphs is never placed";
}

}  // namespace

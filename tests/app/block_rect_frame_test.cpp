// Rule drawing and the block rectangle in the real program. With the
// option "CTRL+方向キーで罫線を記入" on, Ctrl with the arrows typed into
// the shown text's control draws '-', '|' and '+' strokes: along a line
// over blanks and bars, down and up in the column where the stroke began,
// through short lines (padded) and Japanese full-width text; in rich text
// a bar of black '_' in a thin paragraph and a stroke of low black blanks.
// In block
// editing a click and a Shift+click with the mouse on the real control
// mark a rectangle whose characters get the block colour: whole
// characters only, so that an edge inside a full-width character leaves
// it out; the next click takes the colour back.
#include "app/shown_text_fixture.h"
#include "platform/encoding.h"
#include "platform/ui/command_router.h"
#include "res/command_ids.h"
#include "textview/text_pane_model.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTest>

#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

namespace {

std::string sjis(std::string_view utf8) { return platform::utf8ToSjis(utf8); }

class BlockRectFrame : public test::ShownTextFixture {
protected:
    void TurnRulesOn() {
        ASSERT_TRUE(app.frame()->router().route(res::kCmdRuleDrawKeys));
        ASSERT_EQ(doc().rule_keys, 1);
    }

    // Ctrl held down for the arrows given, then released. (A QTest click
    // with a modifier presses and releases the modifier around each key.)
    void CtrlArrows(const std::vector<Qt::Key>& keys) {
        QTest::keyPress(&control(), Qt::Key_Control);
        for (Qt::Key key : keys) {
            for (QEvent::Type type : {QEvent::KeyPress, QEvent::KeyRelease}) {
                QKeyEvent event(type, key, Qt::ControlModifier);
                QApplication::sendEvent(&control(), &event);
            }
        }
        QTest::keyRelease(&control(), Qt::Key_Control);
    }

    // A click at the left part of position pos, with the modifiers.
    void ClickAt(long pos, Qt::KeyboardModifiers mods = {}) {
        const POINT p = control().PosFromChar(pos);
        QTest::mouseClick(control().viewport(), Qt::LeftButton, mods, QPoint(p.x + 2, p.y + 4));
    }
    void ShiftClickAt(long pos) {
        QTest::keyPress(&control(), Qt::Key_Shift);
        ClickAt(pos, Qt::ShiftModifier);
        QTest::keyRelease(&control(), Qt::Key_Shift);
    }
    // The characters of [from, to) that have the block colour.
    std::string Highlighted(long from, long to) {
        std::string marked;
        for (long pos = from; pos < to; ++pos)
            if (pane().BackColorAt(pos) == kBlockColour) marked += control().GetTextRange(pos, pos + 1);
        return marked;
    }

};

struct RuleCase {
    const char* name;
    std::string text;  // the file, CR LF lines
    long caret;
    bool overwrite;
    std::vector<Qt::Key> keys;
    std::string drawn;  // the control's text afterwards (CR lines)
};

void PrintTo(const RuleCase& c, std::ostream* os) { *os << c.name; }

class RuleDrawingFrame : public BlockRectFrame, public ::testing::WithParamInterface<RuleCase> {};

constexpr Qt::Key R = Qt::Key_Right, L = Qt::Key_Left, D = Qt::Key_Down, U = Qt::Key_Up;

TEST_P(RuleDrawingFrame, CtrlArrowsDrawTheStrokes) {
    const RuleCase& c = GetParam();
    Show("rules.txt", c.text);
    TurnRulesOn();
    if (c.overwrite) QTest::keyClick(&control(), Qt::Key_Insert);
    control().SetSel(c.caret, c.caret);
    CtrlArrows(c.keys);
    EXPECT_EQ(control().GetWindowText(), c.drawn);
}

INSTANTIATE_TEST_SUITE_P(
    Strokes, RuleDrawingFrame,
    ::testing::Values(
        RuleCase{"RightOverBlanksAndABar", "  |  \r\nend", 0, false, {R, R, R, R, R}, "--+--\rend"},
        RuleCase{"RightPastTheLineEndAppends", "ab\r\nend", 2, false, {R, R}, "ab--\rend"},
        RuleCase{"LeftRetracesAndErases", "a-+-b\r\nend", 4, false, {L, L, L, L}, "a   b\rend"},
        RuleCase{"LeftStopsAtTheLineStart", "  x\r\nend", 1, false, {L, L, L}, "- x\rend"},
        RuleCase{"RightOverAFullWidthBlankDrawsTwoDashes", sjis("a　b"), 0, false, {R, R, R}, sjis("a--b")},
        RuleCase{"DownOverwritesBlanksCrossesDashesAndPadsShortLines", "abc   \r\nx\r\n------", 3, true, {D, D, D},
                 "abc|  \rx  |\r---+--"},
        RuleCase{"DownInInsertModeInsertsBars", "abc\r\nabc\r\nend", 1, false, {D, D}, "a|bc\ra|bc\rend"},
        RuleCase{"UpRetracesAnOverwrittenStrokeAndErasesIt", "a|b\r\na|b\r\na|b", 9, true, {U, U, U}, "a b\ra b\ra b"},
        // Column 3 lies inside 本 (columns 2 and 3): the stroke passes that
        // line by and goes on in its own column below.
        RuleCase{"DownPassesAWideCharacterAndKeepsItsColumn", sjis("abc \r\n日本語\r\nxyz  "), 3, true, {D, D, D},
                 sjis("abc|\r日本語\rxyz| ")}),
    [](const ::testing::TestParamInfo<RuleCase>& param) { return std::string(param.param.name); });

// A rich text in a fixed-pitch font, 8 pixels a half-width character.
std::string fixedPitchRtf(const std::string& paragraphs) {
    return "{\\rtf1\\ansi\\ansicpg932{\\fonttbl{\\f0\\fmodern\\fcharset128 IPAGothic;}}\\f0\\fs24 " + paragraphs + "}";
}

TEST_F(BlockRectFrame, InRichTextRightDrawsABarIntoAThinParagraphAbove) {
    Show("rules.rtf", fixedPitchRtf("abcdefgh\\par ijklmnop\\par"));
    TurnRulesOn();
    control().SetSel(11, 11);  // on k
    CtrlArrows({R, R});
    // A thin paragraph above the line: blanks up to k, then the bar over
    // k and l.
    ASSERT_EQ(control().GetWindowText(), "abcdefgh\r  __\rijklmnop\r");
    const textview::ParagraphFormat thin = pane().LineSpacingAt(9);
    EXPECT_EQ(thin.lineSpacingTwips, 20);
    EXPECT_EQ(thin.lineSpacingRule, 4);
    EXPECT_EQ(pane().BackColorAt(11), 0u) << "the bar is black";
    EXPECT_EQ(pane().LineSpacingAt(14).lineSpacingTwips, pane().LineSpacingAt(0).lineSpacingTwips) << "the text keeps its lines";
    EXPECT_NEAR(control().PosFromChar(11).x, control().PosFromChar(16).x, 1) << "the bar starts over k";
}

TEST_F(BlockRectFrame, InRichTextDownDrawsAStrokeOfLowBlanksOnBlack) {
    Show("rules.rtf", fixedPitchRtf("abcdefgh\\par ij\\par abcdefgh\\par"));
    TurnRulesOn();
    control().SetSel(2, 2);  // before c
    CtrlArrows({D, D});
    ASSERT_EQ(control().GetWindowText(), "ab cdefgh\rij \rabcdefgh\r");
    for (long segment : {2L, 12L}) {
        EXPECT_EQ(pane().CharHeightAt(segment), 20) << segment;
        EXPECT_EQ(pane().BackColorAt(segment), 0u) << segment;
    }
    long s = 0, e = 0;
    control().GetSel(s, e);
    EXPECT_EQ(s, 16) << "the caret goes on in the stroke's column, before c";
}

TEST_F(BlockRectFrame, WithTheOptionOffCtrlArrowsLeaveTheTextAlone) {
    Show("rules.txt", "  |  \r\nend");
    ASSERT_EQ(doc().rule_keys, 0);
    control().SetSel(0, 0);
    CtrlArrows({R, R});
    EXPECT_EQ(control().GetWindowText(), "  |  \rend");
}

}  // namespace

namespace {

// Lines of eight half-width columns, line starts 0, 9 and 15: "abcdefgh",
// a middle line, "abcdefgh". In the rich text, set in a fixed-pitch font,
// the middle line is "日本語です", each character two columns wide.
std::string blockText(const std::string& middle) { return "abcdefgh\r\n" + middle + "\r\nabcdefgh\r\n"; }
const std::string kBlockRtf =
    fixedPitchRtf("abcdefgh\\par \\'93\\'fa\\'96\\'7b\\'8c\\'ea\\'82\\'c5\\'82\\'b7\\par abcdefgh\\par");

struct BlockCase {
    const char* name;
    std::string file;  // "block.txt" or "block.rtf"
    long from;         // the click on line 0, before this character
    long to;           // the Shift+click on line 2, before this one
    std::string line0, line1, line2;
};

void PrintTo(const BlockCase& c, std::ostream* os) { *os << c.name; }

class BlockMouseFrame : public BlockRectFrame, public ::testing::WithParamInterface<BlockCase> {};

TEST_P(BlockMouseFrame, ClickAndShiftClickMarkTheRectangle) {
    const BlockCase& c = GetParam();
    Show(c.file, c.file.ends_with(".rtf") ? kBlockRtf : blockText("abcde"));
    // Block editing on, as the block editor switches it.
    pane().model().block_mode = 1;
    ClickAt(c.from);
    ShiftClickAt(15 + c.to);
    EXPECT_EQ(Highlighted(0, 8), c.line0);
    EXPECT_EQ(Highlighted(9, 14), c.line1);
    EXPECT_EQ(Highlighted(15, 23), c.line2);
    EXPECT_EQ(control().GetWindowText().substr(0, 9), "abcdefgh\r") << "the text stays";

    // The next click takes the colour back and forgets the rectangle.
    ClickAt(1);
    EXPECT_EQ(Highlighted(0, 23), "");
    EXPECT_LT(pane().model().blk_x1, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Rectangles, BlockMouseFrame,
    ::testing::Values(
        BlockCase{"PlainTextColumnsBetweenTheTwoCaretPlaces", "block.txt", 2, 6, "cdef", "cde", "cdef"},
        BlockCase{"EvenEdgesTakeWholeWideCharacters", "block.rtf", 2, 6, "cdef", sjis("本語"), "cdef"},
        // Columns 3 to 6: the edges cut 本 and で, which stay out.
        BlockCase{"OddEdgesLeaveTheWideCharactersTheyCut", "block.rtf", 3, 7, "defg", sjis("語"), "defg"}),
    [](const ::testing::TestParamInfo<BlockCase>& param) { return std::string(param.param.name); });

TEST_F(BlockRectFrame, ARectangleOverARuleParagraphLeavesItsBarAlone) {
    Show("block.rtf", fixedPitchRtf("abcdefgh\\par ijklmnop\\par abcdefgh\\par"));
    TurnRulesOn();
    control().SetSel(11, 11);
    CtrlArrows({R, R});
    ASSERT_EQ(control().GetWindowText().substr(0, 14), "abcdefgh\r  __\r");
    pane().model().block_mode = 1;
    ClickAt(1);
    ShiftClickAt(23 + 6);  // before g of the last line
    EXPECT_EQ(Highlighted(0, 8), "bcdef");
    EXPECT_EQ(Highlighted(9, 13), "") << "the thin bar paragraph is no text to mark";
    EXPECT_EQ(pane().BackColorAt(11), 0u) << "its bar stays black";
    EXPECT_EQ(Highlighted(14, 22), "jklmn");
}

}  // namespace

// What the text pane's update shows of the files the document opens: a
// Shift-JIS text, a table and pictures the pane has no display for, one
// after another as the list's cursor moves over them.
#include "platform/encoding.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "textview/pane/pane_fixture.h"

#include <gtest/gtest.h>

namespace {

using TextPaneUpdate = test::PaneFixture;

TEST_F(TextPaneUpdate, EachOpenedFileShowsAsItsKindIsShown) {
    const std::string kanji = platform::utf8ToSjis("一行目\tタブの後\r\nline 2\r\n\r\n\t表\\示\tlast");
    const std::string notShown = test::asControlText(std::string(res::LoadStr(res::kStrPictureNotShownYet)));
    const struct {
        const char* name;
        std::string bytes;
        std::string shown;  // as the control holds it
        long positions;
        int lines;
    } cases[] = {
        {"a.txt", kanji, test::asControlText(kanji), 26, 4},
        // A table shows a field per tab stop, its quotes kept.
        {"t.csv", "name,qty\r\napple,12\r\nbanana,\"3, ripe\"\r\n", "name\tqty\rapple\t12\rbanana\t\"3, ripe\"", 34, 3},
        {"p.tif", std::string("II*\0garbage", 11), notShown, 44, 2},
        {"q.bmp", "BMgarbage", notShown, 44, 2},
        {"b.txt", "back to text\r\n", "back to text\r", 13, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Open(c.name, c.bytes);
        EXPECT_EQ(control.Text(), c.shown);
        EXPECT_EQ(control.GetTextLength(), c.positions) << "a double-byte character is one position";
        EXPECT_EQ(control.GetLineCount(), c.lines);
        EXPECT_FALSE(control.GetModify()) << "the load is no edit";
        EXPECT_TRUE(control.redrawOn);
        EXPECT_EQ(control.waitCursors, 0);
    }
}

// The font and paragraph format go in before the text, so that every
// paragraph takes them, the last as the first.
TEST_F(TextPaneUpdate, ATextTakesThePanesFormatsInEveryParagraph) {
    Open("a.txt", "one\r\ntwo\r\n\r\nfour");
    const long last = control.LineIndex(3);
    ASSERT_EQ(last, 9);
    for (long pos : {0L, last}) {
        SCOPED_TRACE(pos);
        EXPECT_EQ(control.LineSpacingAt(pos).lineSpacingTwips, pane.text_height + 30);
        EXPECT_EQ(control.CharHeightAt(pos), pane.text_height);
        bool defaultTabs = true;
        EXPECT_EQ(control.TabStopsAt(pos, &defaultTabs), control.TabStopsAt(0, nullptr));
        EXPECT_FALSE(defaultTabs) << "the pane's own tab stops";
    }
}

}  // namespace

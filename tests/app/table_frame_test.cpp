// A comma-separated file inside the real program: the list's Down key
// opens it, the text pane shows its cells at the measured columns with the
// header row coloured and the range in the status bar, keys and clicks
// show the record and column, and a double click marks a row.
#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "app/program_fixture.h"
#include "convert/file_kind.h"
#include "filelist/ui/flist_view.h"
#include "platform/encoding.h"
#include "platform/status_pane.h"
#include "platform/ui/box_answerer.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "platform/ui/status_bar.h"
#include "support/temp_dir.h"
#include "textview/ui/pkd_view.h"

#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

#include <sys/stat.h>

namespace {

// Each test starts with the list cursor on sales.csv and its table in the text pane. The files
// sort as many.csv, notes.txt, sales.csv, and tests reach the other two by counting Up keys from
// there, so a new file in this folder can shift them.
class TableFrame : public test::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        ::mkdir((home / "work").c_str(), 0755);
        // The last cell has a comma inside quotes, which must not start a fourth column.
        test::writeHostFile(home / "work/sales.csv",
                            header + ",qty,note\r\napple,12,red\r\nbanana,3,\"yellow, ripe\"\r\n");
        // The header and the numbers 1 to 1001 make 1002 records, two more than a page of 1000,
        // with no line end after the last.
        std::string many = "n";
        for (int i = 1; i <= 1001; ++i) many += "\r\n" + std::to_string(i);
        test::writeHostFile(home / "work/many.csv", many);
        test::writeHostFile(home / "work/notes.txt", "hello\r\n\tworld\r\n");
        ASSERT_TRUE(app.InitInstance());
        CMainFrame& frame = *app.frame();
        frame.ActivateListPane(0, 0);
        frame.ListPane(1)->model().EnterFolder("C:\\work", 1);
        // Goes down until the file is the current one, with a limit of five keys so that a missing
        // file ends in the assertion below and not in an endless loop.
        for (int i = 0; i < 5 && app.document()->cur_path_1 != "C:\\work\\sales.csv"; ++i)
            QTest::keyClick(frame.ListPane(1), Qt::Key_Down);
        ASSERT_EQ(app.document()->cur_path_1, "C:\\work\\sales.csv");
    }
    void TearDown() override {
        // The program ends while its folders still exist and before the base class leaves the
        // working folder.
        app.ExitInstance();
        ProgramFixture::TearDown();
    }

    platform::ui::CRichEditCtrl& control() { return app.frame()->TextPane()->control(); }
    const TextPaneModel& pane() { return app.frame()->TextPane()->model(); }
    std::string statusText(int index) { return app.frame()->status_bar->GetPaneText(index); }
    // The client point inside position `pos` of the control.
    QPoint pointAt(long pos) {
        // The position is the character's top left corner. Two pixels into a character about seven
        // wide is still its left half, so a click there puts the caret before it.
        const POINT p = control().PosFromChar(pos);
        return QPoint(p.x + 2, p.y + 4);
    }

    // In Shift-JIS, as the file and the control's text hold it: two characters in four bytes,
    // which also fill four columns.
    const std::string header = platform::utf8ToSjis("品名");
    CPkdApp app{{}, ""};
};

TEST_F(TableFrame, CellsShowAtTheMeasuredColumnsWithTheRangeInTheStatusBar) {
    EXPECT_EQ(pane().view_kind, convert::kKindCsv);
    EXPECT_EQ(control().GetWindowText(), header + "\tqty\tnote\rapple\t12\tred\rbanana\t3\t\"yellow, ripe\"");
    // Columns: 品名/apple/banana are 6 wide, qty/12/3 3 wide; two blanks apart.
    EXPECT_EQ(std::vector<int>(pane().col_offset.begin(), pane().col_offset.begin() + 3), (std::vector<int>{0, 8, 13}));
    // A character is half the font's pixel height wide (14 / 2).
    const int line = 1;
    const long start = control().LineIndex(line);
    const int x0 = control().PosFromChar(start).x;
    // In "apple, TAB, 12, TAB, red" the second cell starts at character 6 and the third at 9.
    // Their columns 8 and 13, at seven pixels each, put them 56 and 91 pixels from the line's
    // start, give or take one for rounding.
    EXPECT_NEAR(control().PosFromChar(start + 6).x - x0, 8 * 7, 1) << "the second column";
    EXPECT_NEAR(control().PosFromChar(start + 9).x - x0, 13 * 7, 1) << "the third column";
    EXPECT_EQ(statusText(platform::kPaneRuler), "1-3  / 1-3 \t\tpt 10.5");
    // The header row is red.
    control().SetSel(1, 2);
    CHARFORMAT cf;
    control().GetSelectionCharFormat(cf);
    EXPECT_EQ(cf.crTextColor, 0x1010F0u);
}

TEST_F(TableFrame, KeysAndClicksShowTheRecordAndColumn) {
    control().setFocus();
    ASSERT_TRUE(test::waitUntil([&] { return control().hasFocus(); }));
    // The steps below build on one another, so the caret needs a known start: the first cell of
    // the header.
    control().SetSel(0, 0);
    struct Step {
        const char* name;
        std::function<void()> act;
        const char* position;
        std::string message;
    };
    // Each step goes on from the caret the last one left. The position counts the header as record
    // 0 and columns from 1 with their letter; the message joins the row's first cell and the
    // column's header. The click on 3 gives record 2, column B, and two Up keys keep that column
    // on the way to record 0.
    const Step steps[] = {
        {"Down", [&] { QTest::keyClick(&control(), Qt::Key_Down); }, "   1/ 1 (A)", "apple  /  " + header},
        {"End", [&] { QTest::keyClick(&control(), Qt::Key_End); }, "   1/ 3 (C)", "apple  /  note"},
        {"click on 3", [&] { QTest::mouseClick(control().viewport(), Qt::LeftButton, {}, pointAt(control().LineIndex(2) + 7)); },
         "   2/ 2 (B)", "banana  /  qty"},
        {"Up to the header", [&] { QTest::keyClick(&control(), Qt::Key_Up); QTest::keyClick(&control(), Qt::Key_Up); },
         "   0/ 2 (B)", header + "  /  qty"},
    };
    for (const Step& step : steps) {
        step.act();
        EXPECT_EQ(statusText(platform::kPaneLine), step.position) << step.name;
        EXPECT_EQ(statusText(platform::kPaneMessage), step.message) << step.name;
    }
}

TEST_F(TableFrame, ADoubleClickMarksTheRowAndASecondOneUnmarksIt) {
    control().setFocus();
    ASSERT_TRUE(test::waitUntil([&] { return control().hasFocus(); }));
    const long row = control().LineIndex(2);
    const QPoint at = pointAt(row + 1);
    // A double click is a click first, which places the caret.
    QTest::mouseClick(control().viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(control().viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(pane().row_marks_on, 1);
    // The row at line index 2 is stored as 3, one higher, and the entry is 0 again once the mark
    // is taken off.
    EXPECT_EQ(pane().row_marks[0], 3);
    EXPECT_TRUE(app.frame()->TextPane()->UnderlinedAt(row));
    EXPECT_FALSE(app.frame()->TextPane()->UnderlinedAt(control().LineIndex(1)));
    EXPECT_FALSE(control().GetModify()) << "marks are no edit";

    // Same point again: the caret is already in the row, so no single click is needed first.
    QTest::mouseDClick(control().viewport(), Qt::LeftButton, {}, at);
    EXPECT_EQ(pane().row_marks_on, 0);
    EXPECT_EQ(pane().row_marks[0], 0);
    EXPECT_FALSE(app.frame()->TextPane()->UnderlinedAt(row));
    EXPECT_EQ(control().GetWindowText().find("yellow"), control().GetWindowText().rfind("yellow")) << "the text stays";
}

TEST_F(TableFrame, ALongTableShowsItsFirstPageLinesRecords) {
    // Two rows up from sales.csv, past notes.txt.
    for (int i = 0; i < 2; ++i) QTest::keyClick(app.frame()->ListPane(1), Qt::Key_Up);
    ASSERT_EQ(app.document()->cur_path_1, "C:\\work\\many.csv");
    // The numbers below depend on this page size, so another default should fail here first.
    ASSERT_EQ(app.document()->page_lines, 1000);
    // Records 0 to 999, the last with its line end.
    EXPECT_EQ(control().GetLineCount(), 1001);
    EXPECT_EQ(control().GetLineText(999, 100), "999\r");
    EXPECT_EQ(control().GetLineText(1000, 100), "");
    // The 1002 in brackets is the whole table, the header and 1001 numbers, while the page shows
    // the first 1000.
    EXPECT_EQ(statusText(platform::kPaneRuler), "1-1000 (1002) / 1-1 \t\tpt 10.5");
}

TEST_F(TableFrame, InATextThePositionPaneShowsLineAndColumn) {
    QTest::keyClick(app.frame()->ListPane(1), Qt::Key_Up);
    ASSERT_EQ(app.document()->cur_path_1, "C:\\work\\notes.txt");
    control().setFocus();
    ASSERT_TRUE(test::waitUntil([&] { return control().hasFocus(); }));
    control().SetSel(0, 0);
    QTest::keyClick(&control(), Qt::Key_End);
    // Lines count from 1, but the column is the number of columns before the caret: 5 after
    // "hello".
    EXPECT_EQ(statusText(platform::kPaneLine), "     1/  5");
    // A TAB reaches the next stop: 8 columns at the default n_tab.
    QTest::keyClick(&control(), Qt::Key_Down);
    QTest::keyClick(&control(), Qt::Key_Home);
    // One step to the right passes the TAB that opens the second line, so the column goes from 0
    // to 8 with a single character.
    QTest::keyClick(&control(), Qt::Key_Right);
    EXPECT_EQ(statusText(platform::kPaneLine), "     2/  8");
}

}  // namespace

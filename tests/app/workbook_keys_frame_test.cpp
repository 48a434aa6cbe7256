// The keys of a workbook's sheet output through the real program: key
// presses queued in the window system before the list cursor reaches the
// workbook are taken by the output's poll every 256 cells while the table
// is made, in the queue's order. At each poll the frame's Esc poll takes
// one key (Esc asks whether to stop, any other key is dropped) and the
// output takes the next: Up or Down skips the rest of the table, Esc asks.
// The conversion runs inside the key press that moves the cursor, so the
// queued keys reach no widget before the polls take them.
#include "app/main_frame.h"
#include "support/test_paths.h"
#include "app/pkd_app.h"
#include "app/program_fixture.h"
#include "doc/pkd_doc.h"
#include "filelist/ui/flist_view.h"
#include "platform/encoding.h"
#include "platform/ui/box_answerer.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "support/temp_dir.h"
#include "textview/ui/pkd_view.h"

#include <QMessageBox>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace {

// rows97.xls: 300 rows of four cells, row i starting with the text r<i>
// in four digits; the polls come at cells 0, 256, 512, 768 and 1024.
constexpr int kRows = 300;
constexpr int kRowsBeforeTheSecondPoll = 63;  // cells 0-251; row 63 is still open at cell 256

std::string rowName(int row) {
    char name[16];
    std::snprintf(name, sizeof name, "r%04d", row);
    return name;
}

// The rows the pane shows, counted from the first.
int rowsShown(const std::string& pane) {
    int rows = 0;
    while (rows < kRows + 1 && pane.find(rowName(rows)) != std::string::npos) ++rows;
    return rows;
}

class WorkbookKeys : public test::ProgramFixture {
protected:
    void SetUp() override {
        ProgramFixture::SetUp();
        ::mkdir((home / "books").c_str(), 0755);
        test::writeHostFile(home / "books/a.txt", "before the workbook\r\n");
        std::ifstream in(std::string(DUOPAN_TEST_DATA) + "/convert/excel/rows97.xls", std::ios::binary);
        test::writeHostFile(home / "books/rows.xls", std::string(std::istreambuf_iterator<char>(in), {}));
    }
    // Puts the cursor on a.txt, queues `keys` and moves the cursor down
    // onto the workbook; returns what the text pane then shows.
    static std::string openWithQueuedKeys(CMainFrame& frame, const std::vector<int>& keys) {
        FlistModel& model = frame.ListPane(1)->model();
        for (int i = 0; i < 5 && FlistModel::GetNameSlot(model.name_slots_1, model.cursor_index) != "a.txt"; ++i)
            QTest::keyClick(frame.ListPane(1), Qt::Key_Down);
        EXPECT_EQ(FlistModel::GetNameSlot(model.name_slots_1, model.cursor_index), "a.txt");
        for (const int key : keys) test::postKey(frame.ListPane(1), key);
        QTest::keyClick(frame.ListPane(1), Qt::Key_Down);
        EXPECT_EQ(FlistModel::GetNameSlot(model.name_slots_1, model.cursor_index), "rows.xls");
        const std::string pane = frame.TextPane()->control().GetWindowText();
        QTest::keyClick(frame.ListPane(1), Qt::Key_Up);  // back onto a.txt for the next case
        return pane;
    }
};

TEST_F(WorkbookKeys, QueuedKeysSkipOrStopTheTableAtTheOutputsPoll) {
    CPkdApp app({}, "");
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& frame = *app.frame();
    frame.ActivateListPane(0, 0);
    frame.ListPane(1)->model().EnterFolder("C:\\books", 1);

    constexpr int L = Qt::Key_Left, D = Qt::Key_Down, U = Qt::Key_Up, E = Qt::Key_Escape;
    const auto no = QMessageBox::No, yes = QMessageBox::Yes;
    struct Case {
        const char* what;
        std::vector<int> keys;
        std::optional<QMessageBox::StandardButton> answer;  // the stop question's answer; none when it must not be asked
        int rows;
        BOOL abort;
    } cases[] = {
        {"no key", {}, {}, kRows, 0},
        {"a Down the Esc poll drops", {D}, {}, kRows, 0},
        {"Down at the first poll", {D, D}, {}, 0, 0},
        {"Down at the second poll", {L, L, D, D}, {}, kRowsBeforeTheSecondPoll, 0},
        {"Up at the second poll", {L, L, U, U}, {}, kRowsBeforeTheSecondPoll, 0},
        {"Esc to the Esc poll, answered No", {L, L, E}, no, kRows, 0},
        {"Esc to the Esc poll, answered Yes", {L, L, E}, yes, kRowsBeforeTheSecondPoll, 1},
        {"Esc to the output's own poll, answered No", {L, L, L, E}, no, kRows, 0},
        {"Esc to the output's own poll, answered Yes", {L, L, L, E}, yes, kRowsBeforeTheSecondPoll, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        app.document()->esc_abort = 0;
        test::BoxAnswerer answerer(c.answer.value_or(QMessageBox::No));
        const std::string pane = openWithQueuedKeys(frame, c.keys);
        ASSERT_NE(pane.find("[Sheet 1]"), std::string::npos) << "the workbook was converted";
        EXPECT_EQ(rowsShown(pane), c.rows);
        EXPECT_EQ(pane.find("[sheet end]") != std::string::npos, c.rows == kRows) << "a stopped table has no end lines";
        EXPECT_EQ(app.document()->esc_abort, c.abort);
        ASSERT_EQ(answerer.answered(), c.answer.has_value());
        if (c.answer) {
            EXPECT_EQ(answerer.text(), QString::fromUtf8("中止しますか？"));
        }
    }
    app.ExitInstance();
}

}  // namespace

// The entry commands and key macros inside the real program: the Delete key
// through the window layer with the real message boxes, the rename command
// through the router with the real rename dialog, and an outside macro file
// run with the X key, which asks first.
#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "app/program_fixture.h"
#include "app/rename_dlg.h"
#include "doc/pkd_doc.h"
#include "filelist/ui/flist_view.h"
#include "platform/ui/box_answerer.h"
#include "platform/ui/command_router.h"
#include "res/command_ids.h"

#include <QApplication>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

namespace {

// Fills in the next rename dialog that opens and presses OK.
class RenameAnswerer {
public:
    // The timer polls every 5 ms because a modal dialog holds the caller inside its own event
    // loop; timeouts still fire there, so the answer comes from within. The answerer must
    // therefore exist before the command that opens the dialog.
    explicit RenameAnswerer(std::function<void(CRenameDlg&)> fill) : m_fill(std::move(fill)) {
        QObject::connect(&m_timer, &QTimer::timeout, [this] { tryAnswer(); });
        m_timer.start(5);
    }
    bool answered() const { return m_answered; }
    std::string shownName() const { return m_shownName; }

private:
    void tryAnswer() {
        // The cast gives null when no modal widget is open or when it is another kind, so a
        // message box is left to its own answerer.
        auto* dlg = qobject_cast<CRenameDlg*>(QApplication::activeModalWidget());
        if (!dlg || m_answered) return;
        // Set before the dialog is touched, so that an event loop nested in m_fill or OnOK cannot
        // lead to a second answer.
        m_answered = true;
        m_timer.stop();
        // Read before m_fill runs, since the tests' fill functions overwrite this same control.
        m_shownName = dlg->GetDlgItemText(1003);
        m_fill(*dlg);
        dlg->OnOK();
    }
    std::function<void(CRenameDlg&)> m_fill;
    QTimer m_timer;
    bool m_answered = false;
    std::string m_shownName;
};

class ListEntriesInTheProgram : public test::ProgramFixture {
protected:
    void SetUp() override {
        // The base set-up comes first because the folder is made beneath its home.
        ProgramFixture::SetUp();
        ::mkdir((home / "work").c_str(), 0755);
    }
    // Starts the program with list 1 active on C:\work.
    void startIn() {
        ASSERT_TRUE(app.InitInstance());
        frame = app.frame();
        frame->ActivateListPane(0, 0);
        model().EnterFolder("C:\\work", 1);
        ASSERT_EQ(model().cur_dir, "C:\\work");
    }
    FlistModel& model() { return frame->ListPane(1)->model(); }
    // Sends the key to list 1's own widget, whichever pane has the focus.
    void key(Qt::Key k) { QTest::keyClick(frame->ListPane(1), k); }

    CPkdApp app{{}, ""};
    CMainFrame* frame = nullptr;
};

TEST_F(ListEntriesInTheProgram, TheDeleteKeyAsksForTheMarkedFilesAndWritesResultLines) {
    test::writeHostFile(home / "work/a.txt", "a");
    test::writeHostFile(home / "work/b.txt", "b");
    startIn();
    // Home puts the cursor on row 1, the first file; file names start at slot 1, not 0.
    key(Qt::Key_Home);
    key(Qt::Key_A);  // select all
    // Must stand before the key press, as the question is answered while the Delete key is still
    // being handled.
    test::BoxAnswerer yes(QMessageBox::Yes);
    key(Qt::Key_Delete);
    ASSERT_TRUE(yes.answered());
    // Two files are marked, so the question opens with their count; the rest of its wording is
    // left open.
    EXPECT_TRUE(yes.text().startsWith("2"));
    EXPECT_EQ(yes.buttons(), QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
    // The rows stay in place after the deletion, and each name slot now holds a result line
    // instead of the bare name.
    EXPECT_EQ(FlistModel::GetNameSlot(model().name_slots_1, 1), "<Deleted> : a.txt");
    EXPECT_EQ(FlistModel::GetNameSlot(model().name_slots_1, 2), "<Deleted> : b.txt");
    EXPECT_FALSE(test::hostFileExists(home / "work/a.txt"));
    EXPECT_FALSE(test::hostFileExists(home / "work/b.txt"));
}

TEST_F(ListEntriesInTheProgram, TheRenameCommandRunsTheRenameDialogAndNeverReplaces) {
    test::writeHostFile(home / "work/a.txt", "a");
    test::writeHostFile(home / "work/b.txt", "b");
    startIn();
    key(Qt::Key_Home);
    // With the cursor on a.txt each of these ids needs both a handler and an enabled state.
    for (int id : {res::kCmdRename, res::kCmdDelete, res::kCmdNewFile, res::kCmdFileNew, res::kCmdNewFolder,
                   res::kCmdRun, res::kCmdRunListMacro, res::kCmdRecordListMacro}) {
        EXPECT_TRUE(frame->router().handles(id)) << id;
        EXPECT_TRUE(frame->router().update(id).enabled) << id;
    }
    {
        RenameAnswerer rename([](CRenameDlg& dlg) { dlg.SetDlgItemText(1003, "b.txt"); });
        // Both answerers are in place before the command is routed: the first takes the dialog,
        // this one the refusal that follows it.
        test::BoxAnswerer ok(QMessageBox::Ok);
        frame->router().route(res::kCmdRename);
        ASSERT_TRUE(rename.answered());
        EXPECT_EQ(rename.shownName(), "a.txt");
        ASSERT_TRUE(ok.answered()) << "a rename onto an existing name is refused";
        // The two files hold different bytes, so a replacement would show in the contents and not
        // just in the names.
        EXPECT_EQ(test::readHostFile(home / "work/a.txt"), "a");
        EXPECT_EQ(test::readHostFile(home / "work/b.txt"), "b");
    }
    // Puts the cursor back on a.txt for the second attempt, whose new name is free and so needs no
    // box answerer.
    key(Qt::Key_Home);
    RenameAnswerer rename([](CRenameDlg& dlg) { dlg.SetDlgItemText(1003, "c.txt"); });
    frame->router().route(res::kCmdRename);
    ASSERT_TRUE(rename.answered());
    EXPECT_EQ(test::readHostFile(home / "work/c.txt"), "a");
    EXPECT_FALSE(test::hostFileExists(home / "work/a.txt"));
}

TEST_F(ListEntriesInTheProgram, AnOutsideMacroFileAsksBeforeItStarts) {
    test::writeHostFile(home / "work/a.txt", "a");
    test::writeHostFile(home / "work/show.mcr", "PKD\r\nLN1\r\nWT5s\r\n");
    startIn();
    key(Qt::Key_Home);
    key(Qt::Key_Down);
    // Makes sure that X will act on the macro file: a.txt is in row 1, and one Down leads to row
    // 2.
    ASSERT_EQ(model().title_text, "C:\\work\\show.mcr");
    {
        test::BoxAnswerer no(QMessageBox::No);
        key(Qt::Key_X);
        ASSERT_TRUE(no.answered());
        EXPECT_TRUE(no.text().contains("C:\\work\\show.mcr"));
        // -1 is the value while no macro has been started; the cursor, still in row 2, confirms
        // it.
        EXPECT_EQ(model().macro_line, -1);
        EXPECT_EQ(model().cursor_index, 2) << "nothing of the macro ran";
    }
    test::BoxAnswerer yes(QMessageBox::Yes);
    key(Qt::Key_X);
    ASSERT_TRUE(yes.answered());
    // The macro moved the cursor from row 2 to row 1, which shows that its lines were carried out
    // after the Yes.
    EXPECT_EQ(model().cursor_index, 1);
    EXPECT_EQ(model().macro_line, 3) << "waiting on its timer";
    // Pressed while the macro is still waiting, so macro_line goes from 3 to 200 by the key and
    // not by the macro's own end.
    key(Qt::Key_F9);
    EXPECT_EQ(model().macro_line, 200) << "F9 stops a running macro";
}

}  // namespace

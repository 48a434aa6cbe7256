// Search in files and the file list table inside the real program: Ctrl+F
// on a list opens the real dialog, the search runs over the marked entries
// of a real folder, the results file shows in the text pane and the hit
// count in the status bar; the table command shows the table there.
#include "app/find_in_files_dlg.h"
#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "doc/pkd_doc.h"
#include "filelist/ui/flist_view.h"
#include "platform/drive_table.h"
#include "platform/encoding.h"
#include "platform/status_pane.h"
#include "platform/ui/command_router.h"
#include "platform/ui/modal_driver.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "platform/ui/status_bar.h"
#include "res/command_ids.h"
#include "support/temp_dir.h"
#include "textview/ui/pkd_view.h"

#include <QTest>

#include <gtest/gtest.h>

#include <dirent.h>
#include <unistd.h>

namespace {

class FindInFrame : public ::testing::Test {
protected:
    void SetUp() override { platform::reloadDrives(); }
    void TearDown() override { EXPECT_EQ(::chdir("/"), 0); }
    struct DrivesAfterwards {
        ~DrivesAfterwards() { platform::reloadDrives(); }
    } drivesAfterwards;
    test::TempDir home, prog;
    test::ScopedEnv homeEnv{"HOME", home.path()};
    test::ScopedEnv progEnv{"DUOPAN_HOME", prog.path()};
};

TEST_F(FindInFrame, CtrlFSearchesTheMarkedEntriesAndShowsTheResults) {
    ::mkdir((home / "tree").c_str(), 0755);
    ::mkdir((home / "tree/sub").c_str(), 0755);
    test::writeHostFile(home / "tree/a.txt", platform::utf8ToSjis("設定ファイルを読む\r\n"));
    test::writeHostFile(home / "tree/sub/b.txt", "nothing here\r\n");

    CPkdApp app({}, "");
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& frame = *app.frame();
    frame.ActivateListPane(0, 0);
    FlistModel& model = frame.ListPane(1)->model();
    model.EnterFolder("C:\\tree", 1);
    ASSERT_TRUE(frame.router().route(res::kCmdSelectAllEntries));

    test::ModalDriver dialogs;
    dialogs.then<CFindInFilesDlg>([](CFindInFilesDlg& dlg) {
        dlg.SetDlgItemText(1036, platform::utf8ToSjis("ファイル"));
        dlg.CheckDlgButton(1041, 1);
        dlg.OnOK();
    });
    QTest::keyClick(frame.ListPane(1), Qt::Key_F, Qt::ControlModifier);
    ASSERT_TRUE(dialogs.done());
    EXPECT_EQ(model.find_hits, 1);
    const std::string pane = frame.TextPane()->control().GetWindowText();
    EXPECT_NE(pane.find("C:\\tree\\a.txt::1&-1"), std::string::npos) << "the results show in the text pane";
    EXPECT_EQ(frame.status_bar->GetPaneText(platform::kPaneRuler), " hit : 1 ");
    app.ExitInstance();
}

TEST_F(FindInFrame, TheFileListTableShowsInTheTextPane) {
    ::mkdir((home / "tab").c_str(), 0755);
    test::writeHostFile(home / "tab/a.txt", std::string(1000, 'a'));
    CPkdApp app({}, "");
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& frame = *app.frame();
    frame.ActivateListPane(0, 0);
    frame.ListPane(1)->model().EnterFolder("C:\\tab", 1);
    ASSERT_TRUE(frame.router().route(res::kCmdFileListTable));
    const std::string pane = frame.TextPane()->control().GetWindowText();
    EXPECT_NE(pane.find("         1,000"), std::string::npos);
    EXPECT_NE(pane.find(" Total\t     1\t"), std::string::npos);
    EXPECT_EQ(app.document()->cur_path_1, "C:\\tab\\filelist.txt");
    app.ExitInstance();
}

// With a list active the screen-text save is the list's: the marked file's
// screen text is written beside it.
TEST_F(FindInFrame, TheScreenTextSaveOfTheActiveListWritesBesideTheFile) {
    ::mkdir((home / "st").c_str(), 0755);
    test::writeHostFile(home / "st/a.txt", "screen text\r\n");
    CPkdApp app({}, "");
    ASSERT_TRUE(app.InitInstance());
    CMainFrame& frame = *app.frame();
    frame.ActivateListPane(0, 0);
    frame.ListPane(1)->model().EnterFolder("C:\\st", 1);
    ASSERT_TRUE(frame.router().route(res::kCmdSelectAllEntries));
    ASSERT_TRUE(frame.router().route(res::kCmdSaveText));
    int files = 0;
    if (DIR* d = opendir((home / "st").c_str())) {
        while (dirent* e = readdir(d)) files += e->d_name[0] != '.';
        closedir(d);
    }
    EXPECT_EQ(files, 2);
    app.ExitInstance();
}

}  // namespace

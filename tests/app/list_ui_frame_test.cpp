// The list's own user interface inside the real program: its commands go
// through the frame's router to the active list as their update handlers
// say, and Down keys on a real folder bring the cursor file to the
// document's open request.
#include "app/frame_fixture.h"
#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "doc/pkd_doc.h"
#include "filelist/ui/flist_view.h"
#include "platform/drive_table.h"
#include "platform/encoding.h"
#include "platform/ui/command_router.h"
#include "res/command_ids.h"
#include "support/temp_dir.h"

#include <QApplication>
#include <QClipboard>
#include <QTest>

#include <functional>

#include <unistd.h>

namespace {

using test::FrameFixture;

FlistModel& list(CMainFrame& frame, int side) { return frame.ListPane(side)->model(); }

TEST_F(FrameFixture, EveryListUiCommandReachesTheActiveListAsItsUpdateHandlerSays) {
    Start();
    struct Command {
        int id;
        std::function<platform::CmdUI(const CPkdDoc&, const FlistModel&)> state;  // null: enabled, unchecked
    };
    const auto checked = [](bool on) {
        platform::CmdUI ui;
        ui.SetCheck(on ? 1 : 0);
        return ui;
    };
    const Command commands[] = {
        {res::kCmdGoBack, nullptr},
        {res::kCmdGoForward, nullptr},
        {res::kCmdSelectAllEntries, nullptr},
        {res::kCmdEditCopy, nullptr},
        {res::kCmdEditSelectAll, nullptr},
        {res::kCmdFilePrint, nullptr},
        {res::kCmdFilePrintPreview, nullptr},
        {res::kCmdPrintMargins, nullptr},
        {res::kCmdTextLayout,
         [](const CPkdDoc&, const FlistModel& m) {
             platform::CmdUI ui;
             ui.Enable(m.OnUpdateTextLayout());
             return ui;
         }},
        {res::kCmdSingleClick, [&](const CPkdDoc& d, const FlistModel&) { return checked(d.sclic != 0); }},
        {res::kCmdListUtf8, [&](const CPkdDoc& d, const FlistModel&) { return checked(d.list_utf8 != 0); }},
        {res::kCmdFolderSortNameAsc, nullptr},
        {res::kCmdFolderSortNameDesc, nullptr},
        {res::kCmdFolderSortNewest, nullptr},
        {res::kCmdFolderSortOldest, nullptr},
        {res::kCmdFoldersAtBottom, nullptr},
        {res::kCmdClearFilters, nullptr},
        {res::kCmdTotalSize,
         [](const CPkdDoc&, const FlistModel&) {
             platform::CmdUI ui;
             ui.Enable(false);
             return ui;
         }},
    };
    for (int side : {1, 2}) {
        frame->ActivateListPane(0, side - 1);
        for (const Command& c : commands) {
            SCOPED_TRACE(testing::Message() << "side " << side << " command " << c.id);
            const FlistModel& model = list(*frame, side);
            const platform::CmdUI state = frame->router().update(c.id);
            const platform::CmdUI expected = c.state ? c.state(*doc, model) : platform::CmdUI{};
            EXPECT_TRUE(frame->router().handles(c.id));
            EXPECT_EQ(state.enabled, expected.enabled);
            EXPECT_EQ(state.checked, expected.checked);
            if (!state.enabled) continue;
            EXPECT_TRUE(frame->router().route(c.id));
        }
    }
    // The switches flip their document settings.
    frame->ActivateListPane(0, 0);
    const BOOL single = doc->sclic;
    frame->router().route(res::kCmdSingleClick);
    EXPECT_NE(doc->sclic, single);
    frame->router().route(res::kCmdFilePrintPreview);
    EXPECT_EQ(doc->prn_job, 2);
}

// The file-open dispatcher's place, recorded: the list half of showing a
// file in the text pane.
struct OpenRequests : doc::DocServices {
    void OpenFileByType(const std::string& path, int mode) override { opens.push_back({path, mode}); }
    void OnAutoAssociations() override {}
    void OpenAddress(const std::string&) override {}
    std::vector<std::pair<std::string, int>> opens;
};

class ListEndToEnd : public ::testing::Test {
protected:
    void SetUp() override { platform::reloadDrives(); }
    void TearDown() override {
        // The rebuild changes into the folders it reads; they go with the test.
        EXPECT_EQ(::chdir("/"), 0);
    }
    // Destroyed last: the drives follow the restored home folder again.
    struct DrivesAfterwards {
        ~DrivesAfterwards() { platform::reloadDrives(); }
    } drivesAfterwards;
    test::TempDir home, prog;
    test::ScopedEnv homeEnv{"HOME", home.path()};
    test::ScopedEnv progEnv{"DUOPAN_HOME", prog.path()};
};

TEST_F(ListEndToEnd, DownKeysBringAShiftJisTextFileToTheOpenRequest) {
    // A fixture folder: a sub-folder, a picture and a Shift-JIS text whose
    // name is Japanese, in name order.
    const std::string name = "\xe6\x97\xa5\xe6\x9c\xac\xe8\xaa\x9e.txt";  // 日本語.txt
    ::mkdir((home / "fixture").c_str(), 0755);
    ::mkdir((home / "fixture/a_sub").c_str(), 0755);
    test::writeHostFile(home / "fixture/b.png", "x");
    test::writeHostFile(home / ("fixture/" + name), platform::utf8ToSjis("こんにちは、世界\r\n"));

    CPkdApp app({}, "");
    ASSERT_TRUE(app.InitInstance());
    OpenRequests requests;
    app.document()->services = &requests;
    CMainFrame& frame = *app.frame();
    frame.ActivateListPane(0, 0);
    FlistModel& model = frame.ListPane(1)->model();
    model.EnterFolder("C:\\fixture", 1);
    ASSERT_EQ(model.cur_dir, "C:\\fixture");
    const std::string sjisName = platform::utf8ToSjis(name);
    model.cursor_index = 0;
    for (int i = 0; i < 5 && FlistModel::GetNameSlot(model.name_slots_1, model.cursor_index) != sjisName; ++i)
        QTest::keyClick(frame.ListPane(1), Qt::Key_Down);
    ASSERT_EQ(FlistModel::GetNameSlot(model.name_slots_1, model.cursor_index), sjisName);
    ASSERT_FALSE(requests.opens.empty());
    EXPECT_EQ(requests.opens.back().first, "C:\\fixture\\" + sjisName);
    EXPECT_EQ(requests.opens.back().second, 0);
    EXPECT_EQ(app.document()->cur_path_1, "C:\\fixture\\" + sjisName);
    app.document()->services = nullptr;
    app.ExitInstance();
}

}  // namespace

// The list panes inside the real frame: the frame's activation, a click and
// a resize reach the list models, and every list command goes through the
// router to the active list with its update handler.
#include "app/frame_fixture.h"
#include "app/print_layout_dlg.h"
#include "doc/list_layout.h"
#include "filelist/ui/flist_view.h"
#include "platform/ui/box_answerer.h"
#include "platform/ui/command_router.h"
#include "res/command_ids.h"

#include <QApplication>
#include <QPrinter>
#include <QSplitter>
#include <QTest>
#include <QTimer>

#include <functional>

namespace {

using test::FrameFixture;

// Sides count from 1 here, as in ListPane. The reference is to the live model, so a wait condition
// that calls this again sees the current state.
FlistModel& list(CMainFrame& frame, int side) { return frame.ListPane(side)->model(); }

TEST_F(FrameFixture, ActivationAndClicksMakeAListTheActiveAndFocusedOne) {
    Start();
    // The second argument counts from 0 while ListPane and the document's side fields count from
    // 1, so 1 here means side 2.
    frame->ActivateListPane(0, 1);
    EXPECT_EQ(list(*frame, 2).list_active, 1);
    EXPECT_EQ(list(*frame, 1).list_active, 0);
    EXPECT_EQ(doc->focus_side, 2);
    EXPECT_EQ(doc->active_side, 2);

    // The click goes to the list that is not active, so both models and both document fields have
    // to change. The result is polled because activation may finish only after the click call has
    // returned.
    QTest::mouseClick(frame->ListPane(1), Qt::LeftButton, Qt::NoModifier, QPoint(40, 60));
    ASSERT_TRUE(test::waitUntil([this] { return list(*frame, 1).list_active == 1; }));
    EXPECT_EQ(list(*frame, 2).list_active, 0);
    EXPECT_EQ(doc->focus_side, 1);
    EXPECT_EQ(frame->GetActiveView(), frame->ListPane(1));

    // Afterwards neither list is active, yet focus_side still names side 1. That field alone
    // therefore does not tell whether a list is active.
    frame->ActivateTextPane(0);
    EXPECT_EQ(list(*frame, 1).list_active, 0);
    EXPECT_EQ(doc->focus_side, 1) << "the text pane keeps the side the lists had";
}

TEST_F(FrameFixture, AListSqueezedToNothingLeavesTheListLayoutAndComesBack) {
    Start();
    // Both fields are set before the resize, so that the change to text only and back starts from
    // a known layout.
    doc->text_slot = 1;
    doc->list_split = doc::kLayoutListsWithText;
    // QSplitter treats sizes that do not add up to its own as weights. The lists get about 2/702
    // of the height, which is under 5 pixels for a splitter shorter than some 1,750.
    frame->outer_split->setSizes({2, 700});
    ASSERT_TRUE(test::waitUntil([this] { return frame->ListPane(1)->height() < 5; }));
    EXPECT_EQ(doc->list_split, doc::kLayoutTextOnly);
    frame->outer_split->setSizes({300, 400});
    ASSERT_TRUE(test::waitUntil([this] { return frame->ListPane(1)->height() > 10; }));
    EXPECT_EQ(doc->list_split, doc::kLayoutListsWithText);
}

TEST_F(FrameFixture, EveryListCommandReachesTheActiveListAsItsUpdateHandlerSays) {
    Start();
    // The print requests reach the text pane, which asks for the printer
    // (none chosen), shows the preview (closed at once) and opens the
    // layout dialog (cancelled).
    frame->PrintHost().dialogs = {[](QPrinter&, QWidget*) { return false; }, [](QWidget&) {}};
    // A modal dialog holds up route() in its own event loop, and a timer still fires there. It
    // repeats because the layout command runs once for each side.
    QTimer cancelLayout;
    QObject::connect(&cancelLayout, &QTimer::timeout, [] {
        if (auto* dlg = qobject_cast<CPrintLayoutDlg*>(QApplication::activeModalWidget())) dlg->reject();
    });
    cancelLayout.start(5);
    // Entries may leave out trailing members. An omitted std::function is empty, which the loop
    // reads as the default.
    struct Command {
        int id;
        std::function<bool(const FlistModel&)> enabled;  // null: always enabled
        std::function<bool(const CPkdDoc&)> checked;      // null: never checked
    };
    // These are conditions, not stored results, because the commands change the list as the loop
    // runs. For example, a shown drive list turns this one false.
    const auto folders = [](const FlistModel& m) { return m.OnUpdateFolderCommands(); };
    const Command commands[] = {
        {res::kCmdSortBySize, folders},
        {res::kCmdSortByDate, folders},
        {res::kCmdSortByName, folders},
        {res::kCmdSortByExtension, folders},
        {res::kCmdReload, nullptr},
        {res::kCmdSyncLists, nullptr},
        {res::kCmdTotalSize, nullptr},
        {res::kCmdRegisterStartFolder, nullptr},
        {res::kCmdDriveA, nullptr},
        {res::kCmdDriveC, nullptr},
        {res::kCmdDriveD, [](const FlistModel& m) { return m.OnUpdateDriveD(); }},
        {res::kCmdDriveE, [](const FlistModel& m) { return m.OnUpdateDriveE(); }},
        {res::kCmdDriveF, [](const FlistModel& m) { return m.OnUpdateDriveF(); }},
        {res::kCmdDriveG, [](const FlistModel& m) { return m.OnUpdateDriveG(); }},
        {res::kCmdDriveH, [](const FlistModel& m) { return m.OnUpdateDriveH(); }},
        {res::kCmdDriveList, nullptr},
        {res::kCmdNetwork, nullptr},
        {res::kCmdFtp1, [](const FlistModel& m) { return m.OnUpdateFtp1(); }},
        {res::kCmdFtp2, [](const FlistModel& m) { return m.OnUpdateFtp2(); }},
        {res::kCmdFtp3, [](const FlistModel& m) { return m.OnUpdateFtp3(); }},
        {res::kCmdGoBack, folders},
        {res::kCmdGoForward, nullptr},
        {res::kCmdSelectAllEntries, nullptr},
        {res::kCmdEditCopy, nullptr},
        {res::kCmdEditSelectAll, nullptr},
        {res::kCmdFilePrint, nullptr},
        {res::kCmdFilePrintPreview, nullptr},
        {res::kCmdPrintMargins, nullptr},
        {res::kCmdTextLayout, [](const FlistModel& m) { return m.OnUpdateTextLayout(); }},
        {res::kCmdSingleClick, nullptr, [](const CPkdDoc& d) { return d.sclic != 0; }},
        {res::kCmdListUtf8, nullptr, [](const CPkdDoc& d) { return d.list_utf8 != 0; }},
        {res::kCmdFolderSortNameAsc, nullptr},
        {res::kCmdFolderSortNameDesc, nullptr},
        {res::kCmdFolderSortNewest, nullptr},
        {res::kCmdFolderSortOldest, nullptr},
        {res::kCmdFoldersAtBottom, nullptr},
        {res::kCmdClearFilters, nullptr},
        {res::kCmdCopyFiles, folders},
        {res::kCmdMoveFiles, folders},
        {res::kCmdBackupFolder, nullptr},
        {res::kCmdCopyNewerOnly, nullptr, [](const CPkdDoc& d) { return d.copy_newer != 0; }},
        {res::kCmdUseTempFolder, nullptr, [](const CPkdDoc& d) { return d.use_tmp != 0; }},
    };
    for (int side : {1, 2}) {
        frame->ActivateListPane(0, side - 1);
        for (const Command& c : commands) {
            SCOPED_TRACE(testing::Message() << "side " << side << " command " << c.id);
            const FlistModel& model = list(*frame, side);
            // The state is read before routing, since the command itself may change the values
            // that the expectations below read.
            const platform::CmdUI state = frame->router().update(c.id);
            EXPECT_TRUE(frame->router().handles(c.id));
            EXPECT_EQ(state.enabled, c.enabled ? c.enabled(model) : true);
            // The && binds tighter than the ?:, so an entry without a condition expects 0 and its
            // empty function is never called.
            EXPECT_EQ(state.checked, c.checked && c.checked(*doc) ? 1 : 0);
            // A disabled command is checked only for its state and is not run.
            if (!state.enabled) continue;
            // The start-folder command asks whether to keep the current folder.
            test::BoxAnswerer answerer(QMessageBox::Cancel);
            EXPECT_TRUE(frame->router().route(c.id));
            EXPECT_EQ(frame->GetActiveView(), frame->ListPane(side)) << "a list command keeps its list active";
        }
    }
    // The drive list the last commands showed disables the folder commands.
    frame->ActivateListPane(0, 0);
    // The loop ended on side 2, so list 1 was made active again first. The drive list is then
    // requested anew, and the check does not depend on what the later table entries left there.
    frame->router().route(res::kCmdDriveList);
    EXPECT_EQ(list(*frame, 1).drive_list_shown, 1);
    EXPECT_FALSE(frame->router().update(res::kCmdSortByName).enabled);
    // The switches flip their document settings; print requests go to the text pane.
    const BOOL single = doc->sclic;
    // The table already ran this switch once for each side, so the test compares with the value
    // just read and not with a fixed one.
    frame->router().route(res::kCmdSingleClick);
    EXPECT_NE(doc->sclic, single);
    const BOOL drag = doc->fdrag;
    // This command is not in the table, so its routing and its check mark are tested only here.
    // The mark is expected for the value 1 exactly, not for every nonzero value as with the
    // table's switches.
    frame->router().route(res::kCmdDragCopy);
    EXPECT_NE(doc->fdrag, drag);
    EXPECT_EQ(frame->router().update(res::kCmdDragCopy).checked, doc->fdrag == 1 ? 1 : 0);
    // The preview callback set at the top returns at once, so nothing waits for a window. No
    // events are processed before the next line, so a request still pending in prn_job would show.
    frame->router().route(res::kCmdFilePrintPreview);
    EXPECT_EQ(doc->prn_job, 0) << "the text pane took the print request at once";
}

}  // namespace

// The frame's timers and program starts in the real window: a tick reads
// the schedule into the status bar and raises a reminder box on a fake
// clock, and the new-window, relaunch and run-and-exit commands start
// programs through the document's starter.
#include "app/frame_fixture.h"
#include "doc/list_layout.h"
#include "filelist/ui/flist_view.h"
#include "platform/clock.h"
#include "platform/drive_table.h"
#include "platform/internet.h"
#include "platform/host_path.h"
#include "platform/process.h"
#include "platform/status_pane.h"
#include "platform/ui/command_router.h"
#include "platform/ui/status_bar.h"
#include "res/command_ids.h"
#include "support/ftp_server.h"

#include <QTest>

namespace {

using test::FrameFixture;

TEST_F(FrameFixture, TickShowsTodaysLineAndTheReminderBox) {
    Start();
    // The fields run year, month, day of the week, day, hour, minute, so the 4 is Thursday and the
    // 7 is the date.
    platform::FakeClock clock({2026, 5, 4, 7, 10, 24});  // Thursday 7 May, 10:24
    frame->SetClock(clock);
    test::writeHostFile(home / "Pelkad.sch", "#strt/\r\n  5/07 10:30 dentist\r\n#end/\r\n");
    // The schedule's path is held in sys_val[0] in the program's own path form, while the file
    // above is written through the host folder that prog_dir stands for.
    doc->sys_val[0] = doc->prog_dir + "\\Pelkad.sch";
    // Zero makes the next tick read the schedule again, so it has to be set before the timer
    // starts.
    doc->scroll_req = 0;
    // Starting the timer also runs a first tick at once: the checks below find the text and the
    // clock filled in without a call to OnTimer or a wait.
    frame->StartFrameTimer(1);
    EXPECT_EQ(frame->TodayText(), "  5/07 10:30 dentist");
    EXPECT_EQ(frame->status_bar->GetPaneText(platform::kPaneMessage), "  5/07 10:30 dentist");
    EXPECT_EQ(frame->status_bar->GetPaneText(platform::kPaneClock), "10:24");
    EXPECT_TRUE(frame->IsTimerRunning(1));

    // 10:25 is five minutes ahead of the 10:30 entry, and this tick raises the reminder. The first
    // tick came at 10:24, before an answerer was in place.
    clock.setTimeOfDay(10, 25, 3);
    // The answerer has to exist before the tick, because the box opens and is answered inside
    // OnTimer.
    test::BoxAnswerer answerer(QMessageBox::Ok);
    frame->OnTimer(1);
    EXPECT_TRUE(answerer.answered());
    EXPECT_EQ(answerer.text(), QString::fromUtf8(" 10:30 dentist  "));
    frame->OnTimer(3);  // not a frame timer: nothing happens

    // The call goes through the global g_frame, and the check on `frame` shows that both are the
    // same window.
    g_frame->StartFtpStartTimer();  // what the document asks for an FTP start file
    EXPECT_TRUE(frame->IsTimerRunning(2));
}

TEST_F(FrameFixture, ScheduleFromAnFtpDriveIsFetchedAndAsksBeforeItStartsAProgram) {
    Start();
    test::TempDir served;
    test::writeHostFile(served / "Pelkad.sch", "#strt/\r\n  5/07 12:00 EXE:C:\\tool.sh\r\n#end/\r\n");
    test::FtpServer server({.root = served.path()});
    // The slot is set in memory only, after Start has made the document; it is not saved and read
    // back as StoreFtpSlot does.
    doc->sys_val[kSysFtp1] = "X:~0srv~/127.0.0.1:" + std::to_string(server.port()) + ";BASE=/;USER=" +
                             server.options().user + ";PWRD=" + server.options().password;
    doc->sys_val[0] = "X:\\Pelkad.sch";
    doc->list_split = doc::kLayoutListsWithText;  // lists and text: the schedule is fetched
    // The starter records requests, so the test can prove that none was made after the answer No.
    platform::RecordingProcessStarter starter;
    doc->process_starter = &starter;
    // 11:55 is five minutes before the 12:00 entry, so the entry falls due on the very first tick,
    // inside StartFrameTimer. That is why the answerer below is set up before the timer starts.
    platform::FakeClock clock({2026, 5, 4, 7, 11, 55});
    frame->SetClock(clock);
    doc->scroll_req = 0;
    test::BoxAnswerer answerer(QMessageBox::No);
    frame->StartFrameTimer(1);
    EXPECT_EQ(frame->TodayText(), "  5/07 12:00 EXE:C:\\tool.sh");
    EXPECT_TRUE(answerer.answered()) << "a downloaded schedule asks before it starts a program";
    EXPECT_TRUE(starter.requests.empty());
    EXPECT_EQ(doc->ftp_connected, 0) << "the fetch closes its connection";
}

// The counterpart of the test above: there the fetch opened the connection and closed it, here a
// list already holds one to the same server and must keep it.
TEST_F(FrameFixture, TheScheduleReReadLeavesTheConnectionOfAListOnTheFtpFolder) {
    Start();
    test::TempDir served;
    test::writeHostFile(served / "Pelkad.sch", "#strt/\r\n  5/07 12:00 lunch\r\n#end/\r\n");
    test::writeHostFile(served / "remote.txt", "on the server");
    test::FtpServer server({.root = served.path()});
    StoreFtpSlot(server);
    frame->ActivateListPane(0, 0);
    // The command opens FTP slot 1 in the active list, so the list is activated first.
    ASSERT_TRUE(frame->router().route(res::kCmdFtp1));
    ASSERT_EQ(frame->ListPane(1)->model().cur_dir, "W:");
    // Kept only to compare addresses later; a connection replaced by the re-read is what the
    // comparison looks for.
    const platform::FtpConnection* listConnection = doc->ftp_conn.get();
    ASSERT_NE(listConnection, nullptr);

    doc->sys_val[0] = "W:\\Pelkad.sch";
    doc->list_split = doc::kLayoutListsWithText;
    // At 11:00 the 12:00 entry is still an hour off, so no reminder is expected and no answerer is
    // set up.
    platform::FakeClock clock({2026, 5, 4, 7, 11, 0});
    frame->SetClock(clock);
    doc->scroll_req = 0;  // the hourly re-read
    frame->StartFrameTimer(1);
    EXPECT_EQ(frame->TodayText(), "  5/07 12:00 lunch") << "the schedule came from the server";
    EXPECT_EQ(doc->ftp_connected, 1);
    EXPECT_EQ(doc->ftp_conn.get(), listConnection) << "the list's connection stays open";
    EXPECT_EQ(doc->ftp_slot, 1);

    // The list goes on over its connection: the Down key opens the server's file.
    EXPECT_NE(DownOntoAndOpen("W:\\remote.txt").find("on the server"), std::string::npos);
    // The server is a local of this test and goes before TearDown resets the document, so the
    // connection is closed here while both still exist.
    doc->CloseInternet();
    platform::reloadDrives();
}

TEST_F(FrameFixture, NewWindowAndRelaunchStartThroughTheDocumentsStarter) {
    Start();
    platform::RecordingProcessStarter starter;
    doc->process_starter = &starter;
    doc->fshell = 0;
    frame->OnNewWindow();
    ASSERT_EQ(starter.requests.size(), 1u);
    // The whole request is compared, so the empty parameters count too: a new window starts
    // without a layout switch, unlike the relaunch below.
    EXPECT_EQ(starter.requests[0],
              (platform::ShellRequest{"open", platform::toSystemPath(frame->program_file), "", "", platform::kShowPlain}));
    EXPECT_TRUE(frame->isVisible());

    frame->OnListVertical();
    ASSERT_EQ(starter.requests.size(), 2u);
    EXPECT_EQ(starter.requests[1].parameters, "$$") << "the relaunch takes the other layout";
    // The relaunch hides this window within the call, so no wait is needed; the new-window command
    // left it visible.
    EXPECT_FALSE(frame->isVisible());
}

TEST_F(FrameFixture, RunAndExitClosesTheWindowOnceTheProgramStarted) {
    Start();
    platform::RecordingProcessStarter starter;
    doc->process_starter = &starter;
    // The command takes the current file of the active side, so both are set by hand. No a.txt is
    // written: the starter only records the path.
    doc->active_side = 1;
    doc->cur_path_1 = doc->prog_dir + "\\a.txt";
    frame->router().route(res::kCmdExitAndRun);
    ASSERT_EQ(starter.requests.size(), 1u);
    EXPECT_EQ(starter.requests[0].file, doc->prog_dir + "\\a.txt");
    // The window may close only once events are processed, hence the wait.
    EXPECT_TRUE(test::waitUntil([this] { return !frame->isVisible(); }));
}

TEST_F(FrameFixture, ListKeysZAndGStartANewWindowAndRunAndExit) {
    Start();
    platform::RecordingProcessStarter starter;
    doc->process_starter = &starter;
    frame->ActivateListPane(0, 0);
    QTest::keyClick(frame->ListPane(1), Qt::Key_Z);
    ASSERT_EQ(starter.requests.size(), 1u) << "Z starts a second instance";
    EXPECT_EQ(starter.requests[0].file, platform::toSystemPath(frame->program_file));
    EXPECT_TRUE(frame->isVisible());

    doc->active_side = 1;
    doc->cur_path_1 = doc->prog_dir + "\\a.txt";
    // G comes last because it ends the program's window, while Z leaves it open for more keys.
    QTest::keyClick(frame->ListPane(1), Qt::Key_G);
    ASSERT_EQ(starter.requests.size(), 2u);
    EXPECT_EQ(starter.requests[1].file, doc->prog_dir + "\\a.txt") << "G opens the current file with its program";
    EXPECT_TRUE(test::waitUntil([this] { return !frame->isVisible(); })) << "and ends this program";
}

}  // namespace

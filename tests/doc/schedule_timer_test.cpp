// The frame timer's ticks on a fake clock: the schedule is made when
// missing and never overwritten, reminders and timed entries act once in
// their minute (also when that minute's tick was missed), the clock shift
// goes out once and comes back, and a downloaded schedule asks before it
// starts a program.
#include "doc/schedule_timer.h"
#include "support/test_paths.h"

#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "doc_fixture.h"
#include "platform/file_ops.h"
#include "platform/host_path.h"
#include "platform/message_box.h"
#include "platform/shared_block.h"
#include "platform/status_pane.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "support/frame_probe.h"

#include <sys/stat.h>
#include <unistd.h>

#include <map>

namespace {

// Stands in for the frame window: it notes what the timer asks for, so the tests can count calls
// and read the pane texts.
struct FakeHost : doc::ScheduleHost {
    std::string StatusText(int pane) const override {
        // The method is const, and operator[] would insert an empty pane, so the lookup goes
        // through find.
        auto it = panes.find(pane);
        return it == panes.end() ? std::string() : it->second;
    }
    void SetStatusText(int pane, std::string_view text) override { panes[pane] = std::string(text); }
    void RestartTimer1(int periodMs) override { periods.push_back(periodMs); }
    void StopTimer2() override { ++timer2Stops; }
    void BringToFront() override { ++raised; }
    void PlaySoundFile(const std::string& path) override { sounds.push_back(path); }
    // Nothing is fetched: the path is noted and the test's own fetchResult is returned as the
    // place of the local copy.
    std::string FetchFtpFile(const std::string& path) override {
        fetched.push_back(path);
        return fetchResult;
    }

    std::map<int, std::string> panes;
    std::vector<int> periods;
    int timer2Stops = 0;
    int raised = 0;
    std::vector<std::string> sounds;
    std::vector<std::string> fetched;
    std::string fetchResult;
};

// 7 May 2026 is a Thursday, weekday 4. The day has to agree with the 5/07 line that WriteSchedule
// writes.
platform::SYSTEMTIME at(int hour, int minute, int second = 0) {
    platform::SYSTEMTIME t;
    t.wYear = 2026;
    t.wMonth = 5;
    t.wDay = 7;
    t.wDayOfWeek = 4;
    t.wHour = static_cast<WORD>(hour);
    t.wMinute = static_cast<WORD>(minute);
    t.wSecond = static_cast<WORD>(second);
    return t;
}

class ScheduleTimerTest : public test::DocFixture {
protected:
    void SetUp() override {
        DocFixture::SetUp();
        // Programs are recorded instead of started, so an entry can name a file that does not
        // exist.
        doc.process_starter = &starter;
        doc.sys_val[0] = doc.prog_dir + "\\Pelkad.sch";
        // 9999 is not a time of day, so a slot with this value stays silent until a test fills it.
        for (int slot = 0; slot < 30; ++slot) doc.timer_time[slot] = 9999;
        frame.ui = &ui;
    }

    void WriteSchedule(const std::string& hostPath, const std::string& dayText) {
        test::writeHostFile(hostPath, "#strt/\r\n  5/06 yesterday\r\n  5/07 " + dayText + "\r\n#end/\r\n");
    }
    // The clock is moved before the timer runs, because OnTimer takes the time from it.
    void TickAt(int hour, int minute, int second = 0) {
        clock.setTimeOfDay(hour, minute, second);
        timer.OnTimer(1);
    }
    // Counting by caption keeps boxes of other kinds out of the number of reminders.
    int Boxes(int caption) const {
        int n = 0;
        for (const auto& box : ui.boxes()) n += box.caption == res::LoadStr(caption);
        return n;
    }

    CPkdDoc doc{&ui, ""};
    test::FrameProbe frame;
    FakeHost host;
    platform::FakeClock clock{at(9, 0)};
    platform::RecordingProcessStarter starter;
    // The timer is built from the four objects above, so it must stay declared after them: members
    // are built in this order and destroyed in reverse.
    doc::ScheduleTimer timer{doc, frame, host, clock};
};

TEST_F(ScheduleTimerTest, MissingScheduleBecomesACalendarThatIsReadNextTime) {
    clock.time = {2026, 12, 4, 31, 10, 0, 5, 0};
    // The first tick finds no file and writes the calendar. It does not yet take a line from it,
    // so today_text stays empty and the message pane shows the bare date.
    timer.OnTimer(1);
    const std::string golden = test::readHostFile(std::string(DUOPAN_TEST_DATA) + "/doc/calendar_20261231.sch");
    EXPECT_EQ(test::readHostFile(progFile("Pelkad.sch")), golden);
    EXPECT_EQ(host.periods, std::vector<int>{10000}) << "from the first reading on, every ten seconds";
    EXPECT_TRUE(timer.today_text.empty());
    EXPECT_EQ(host.panes[platform::kPaneMessage], "12/31  " + doc::weekdayCell(4));
    EXPECT_EQ(host.panes[platform::kPaneClock], "10:00");

    // Zero asks for a new reading at the next tick. After that reading the field holds the line
    // found, 3 here: start line, month marker, today.
    doc.scroll_req = 0;
    timer.OnTimer(1);
    EXPECT_EQ(timer.today_text, " 12/31 " + doc::weekdayCell(4));
    EXPECT_EQ(doc.scroll_req, 3) << "today's line number, for the text pane";
}

TEST_F(ScheduleTimerTest, ScheduleThatCannotBeReadIsNeverOverwritten) {
    const std::string path = progFile("Pelkad.sch");
    test::writeHostFile(path, "my own notes\r\n");
    // Without read permission the file exists but may not open. Taking that for a missing file
    // would put a calendar over the user's notes.
    ASSERT_EQ(chmod(path.c_str(), 0), 0);
    timer.OnTimer(1);
    // The permission is given back so that the test itself can read the file.
    ASSERT_EQ(chmod(path.c_str(), 0600), 0);
    EXPECT_EQ(test::readHostFile(path), "my own notes\r\n");
}

TEST_F(ScheduleTimerTest, ReminderComesOnceInItsMinuteAndWhenItsTickWasMissed) {
    WriteSchedule(progFile("Pelkad.sch"), "10:30 dentist");
    struct Case {
        const char* name;
        // In the case of the missed tick the clock goes from 10:23:00 to 10:26:10. The minute
        // 10:25, in which the 10:30 entry is due, lies between, so the later tick has to make up
        // for it.
        std::vector<std::pair<int, int>> ticks;  // minute and second of hour 10
        int boxes;
    } cases[] = {
        {"every ten seconds of 10:25", {{25, 0}, {25, 10}, {25, 20}, {25, 50}}, 1},
        {"first tick of the minute late in it", {{24, 55}, {25, 45}}, 1},
        {"the 10:25 tick missed while busy", {{23, 0}, {26, 10}}, 1},
        {"not yet", {{20, 0}, {24, 50}}, 0},
    };
    for (const Case& c : cases) {
        // A new timer for each case, since one that has already handled 10:25 would carry that
        // into the next case.
        doc::ScheduleTimer fresh(doc, frame, host, clock);
        doc.scroll_req = 0;
        const int before = Boxes(res::kStrReminderCaption);
        // Only the expected boxes get an answer, and the count below is the difference from before
        // the case.
        for (int i = 0; i < c.boxes; ++i) ui.answerNext(platform::IDOK);
        for (auto [minute, second] : c.ticks) {
            clock.setTimeOfDay(10, minute, second);
            fresh.OnTimer(1);
        }
        EXPECT_EQ(Boxes(res::kStrReminderCaption) - before, c.boxes) << c.name;
    }
}

TEST_F(ScheduleTimerTest, TwelveHourFormAfterNoonAndCommandsOfTheLine) {
    WriteSchedule(progFile("Pelkad.sch"), "10:00p call  10:10 BK4:");
    ui.answerNext(platform::IDOK);
    // The tick at 21:54 comes before the minute and must stay quiet; 21:55 is five minutes before
    // 22:00, written as 10:00p.
    TickAt(21, 54);
    TickAt(21, 55);
    EXPECT_EQ(Boxes(res::kStrReminderCaption), 1);
    EXPECT_EQ(host.raised, 1) << "the frame comes to the front for the box";
    ASSERT_FALSE(ui.boxes().empty());
    // The second time on the line does not split it: BK4: is shown as part of the text and not
    // carried out.
    EXPECT_EQ(ui.boxes().back().text, " 10:00p call  10:10 BK4:  ");
    WriteSchedule(progFile("Pelkad.sch"), "10:10 BK4:");
    // The file has changed, but the timer goes on with the line it has read until zero calls for a
    // new reading. At 10:05 the entry for 10:10 is then due.
    doc.scroll_req = 0;
    TickAt(10, 5);
    EXPECT_EQ(doc.bk_color, 4);
    EXPECT_EQ(doc.update_mode, doc::kUpdateText);
}

// The four entries run as one story: 10:00 sets the clock to 12:00, 13:00 is ignored, 13:30 sets
// it back to 10:31, and 11:00 shifts it again. That makes three set calls.
TEST_F(ScheduleTimerTest, ClockShiftGoesOutOnceAndComesBack) {
    const std::pair<int, const char*> entries[] = {
        {1000, "TM0:1200"}, {1300, "TM0:1500"}, {1330, "TM1:1031"}, {1100, "TM0:0800"}};
    for (int i = 0; i < 4; ++i) {
        doc.timer_time[i] = entries[i].first;
        doc.timer_msg[i] = entries[i].second;
    }
    TickAt(10, 0);
    EXPECT_EQ(frame.clock_shift, 1);
    EXPECT_EQ(host.panes[platform::kPaneClock], "shift");
    TickAt(13, 0);  // the second "TM0:" while shifted does nothing
    // An assertion, because the next line reads element 0. A count of 1 also shows that the entry
    // at 13:00 did not touch the clock.
    ASSERT_EQ(clock.set_calls.size(), 1u);
    EXPECT_EQ(clock.set_calls[0].wHour, 12);
    TickAt(13, 30);
    EXPECT_EQ(frame.clock_shift, 0);
    EXPECT_EQ(clock.time.wHour, 10);
    EXPECT_EQ(clock.time.wMinute, 31);
    EXPECT_EQ(host.panes[platform::kPaneClock], "10:31");
    // The return at 13:30 ended the shift, so a new TM0: may act. Had the state not been cleared,
    // the count would stay at 2.
    TickAt(11, 0);  // re-armed
    EXPECT_EQ(clock.set_calls.size(), 3u);
    EXPECT_EQ(frame.clock_shift, 1);
}

TEST_F(ScheduleTimerTest, ClockThatMayNotBeSetSaysSoAndStaysUnshifted) {
    doc.timer_time[0] = 1000;
    doc.timer_msg[0] = "TM0:1200";
    // The set call now gives a result other than 0, which the timer takes as a failure: it shows
    // the message and leaves clock_shift at 0.
    clock.set_result = 1314;
    ui.answerNext(platform::IDOK);
    TickAt(10, 0, 30);
    EXPECT_EQ(frame.clock_shift, 0);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, res::LoadStr(res::kStrClockNotSet));
}

TEST_F(ScheduleTimerTest, TimedEntriesActAtTheirMinute) {
    // The digit of EX5 picks entry 5 as the program, and the path in the timed entry becomes its
    // parameter.
    doc.sys_val[5] = "C:\\viewer";
    const std::pair<int, const char*> entries[] = {
        {1000, "MSG:lunch"}, {1000, "SND:C:\\bell.wav"}, {1000, "EX5:C:\\a.pdf"}, {1000, "EX0:C:\\a.pdf"},
        {1000, "EXE:C:\\notes.txt"}, {1001, "MSG:later"}};
    for (int i = 0; i < 6; ++i) {
        doc.timer_time[i] = entries[i].first;
        doc.timer_msg[i] = entries[i].second;
    }
    ui.answerNext(platform::IDOK);
    TickAt(10, 0, 40);
    // A second tick in the same minute must repeat nothing. The single queued answer belongs to
    // the MSG: box, and the 10:01 entry is not due yet.
    TickAt(10, 0, 50);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, "lunch");
    EXPECT_EQ(host.sounds, std::vector<std::string>{"C:\\bell.wav"});
    ASSERT_EQ(starter.requests.size(), 2u) << "EX0 is no program entry";
    EXPECT_EQ(starter.requests[0], (platform::ShellRequest{"open", "C:\\viewer", "C:\\a.pdf", "", platform::kShowPlain}));
    // EXE: needs no program from the settings: the file itself is opened, so it stands where the
    // viewer stood and the parameter is empty.
    EXPECT_EQ(starter.requests[1], (platform::ShellRequest{"open", "C:\\notes.txt", "", "", platform::kShowPlain}));
}

TEST_F(ScheduleTimerTest, DownloadedScheduleAsksBeforeItStartsAProgram) {
    // Makes X: an FTP drive, so the schedule path X:\Pelkad.sch below counts as a download.
    doc.sys_val[kSysFtp1] = "X:~0Server~/ftp.example;BASE=/;USER=u;PWRD=p";
    struct Case {
        // The same line is used from a local file and from a download. The local one starts its
        // program unasked; the downloaded one starts it after a Yes and not after a No.
        bool fromFtp;
        int answer;  // 0: no question expected
        std::size_t starts;
    } cases[] = {{false, 0, 1}, {true, platform::IDNO, 0}, {true, platform::IDYES, 1}};
    for (const Case& c : cases) {
        starter.requests.clear();
        const std::string local = progFile(c.fromFtp ? "TMP_copy.sch" : "Pelkad.sch");
        WriteSchedule(local, "12:00 EXE:C:\\tool.sh");
        doc.sys_val[0] = c.fromFtp ? "X:\\Pelkad.sch" : doc.prog_dir + "\\Pelkad.sch";
        // The fetch hands back a system path, so the host path of the written copy is converted.
        host.fetchResult = platform::toSystemPath(local);
        doc.scroll_req = 0;
        if (c.answer) ui.answerNext(c.answer);
        doc::ScheduleTimer fresh(doc, frame, host, clock);
        clock.setTimeOfDay(11, 55, 0);
        const std::size_t boxesBefore = ui.boxes().size();
        fresh.OnTimer(1);
        EXPECT_EQ(fresh.from_download, c.fromFtp);
        // Both sides matter: a question for the local schedule would be as wrong as none for the
        // downloaded one.
        EXPECT_EQ(ui.boxes().size() - boxesBefore, c.answer ? 1u : 0u) << c.fromFtp << " " << c.answer;
        EXPECT_EQ(starter.requests.size(), c.starts) << c.fromFtp << " " << c.answer;
    }
    // Two fetches for three cases: the local schedule is read directly.
    EXPECT_EQ(host.fetched, (std::vector<std::string>{"X:\\Pelkad.sch", "X:\\Pelkad.sch"}));
}

TEST_F(ScheduleTimerTest, TimerTwoOpensTheStartFileAroundReadingItsDownloadedSchedule) {
    // Notes which path is opened and in which mode, so the order and number of openings can be
    // compared.
    struct Opener : doc::DocServices {
        std::vector<std::pair<std::string, int>> opened;
        void OpenFileByType(const std::string& path, int mode) override { opened.emplace_back(path, mode); }
        void OpenAddress(const std::string&) override {}
    } opener;
    doc.services = &opener;
    doc.cur_path_1 = "X:\\Pelkad.sch";
    platform::createFolder(doc.prog_dir + "\\TMP");
    // The deciding line is put where the downloaded start file's copy is looked for,
    // TMP\PelkadE3.sch, since this opener fetches nothing itself.
    WriteSchedule(progFile("TMP/PelkadE3.sch"), "12:00 EXE:C:\\tool.sh");
    timer.OnTimer(2);
    EXPECT_EQ(host.timer2Stops, 1) << "a one-shot";
    // The start file is opened twice with the same mode, and the schedule is read as part of the
    // same tick.
    EXPECT_EQ(opener.opened, (std::vector<std::pair<std::string, int>>{{"X:\\Pelkad.sch", 0}, {"X:\\Pelkad.sch", 0}}));
    EXPECT_EQ(timer.today_text, "  5/07 12:00 EXE:C:\\tool.sh");
    EXPECT_TRUE(timer.from_download) << "the start file came from the FTP drive";
    EXPECT_EQ(doc.scroll_req, 3);
    // The opener lives in this test's scope while doc lives longer, so the pointer is cleared
    // before it would dangle.
    doc.services = nullptr;
}

TEST_F(ScheduleTimerTest, EncipheredScheduleIsReadFromItsDecipheredCopy) {
    doc.sys_val[29] = "TOMBALUXqW3e1234";
    WriteSchedule(progFile("Plan.sch"), "secret plans");
    // First argument 1 enciphers. The new path is left in src_path, and its extension begins with
    // a plus sign, which marks the schedule as enciphered.
    ASSERT_EQ(doc.CipherFileContents(1, doc.prog_dir + "\\Plan.sch", ""), 0);
    doc.sys_val[0] = doc.src_path;
    ASSERT_EQ(doc.sys_val[0].substr(doc.sys_val[0].size() - 4), "+sch");
    timer.OnTimer(1);
    EXPECT_EQ(timer.today_text, "  5/07 secret plans");

    doc.sys_val[29].clear();  // no key: nothing read, and no calendar made in its place
    doc.scroll_req = 0;
    // The deciphered copy of the first reading is removed; otherwise a stale copy could be read
    // and hide that no key is there.
    platform::deleteFile(doc.prog_dir + "\\TMP\\PelkadE0.sch");
    timer.OnTimer(1);
    EXPECT_TRUE(timer.today_text.empty());
    EXPECT_FALSE(test::hostFileExists(progFile("TMP/PelkadE0.sch")));
}

TEST_F(ScheduleTimerTest, SavedScheduleIsReadAgainWhenTheSharedCounterMoves) {
    const std::string block = "pkdtest-sched-" + std::to_string(getpid());
    // This document and the block opened below share one name, and so one counter. The process id
    // keeps other runs out.
    CPkdDoc counted(&ui, block);
    counted.sys_val[0] = counted.prog_dir + "\\Pelkad.sch";
    // The fixture's timer belongs to the other document, so this one needs its own.
    doc::ScheduleTimer watching(counted, frame, host, clock);
    WriteSchedule(progFile("Pelkad.sch"), "first");
    clock.setTimeOfDay(9, 1, 0);  // not a full hour, which reads it again
    watching.OnTimer(1);
    EXPECT_EQ(watching.today_text, "  5/07 first");
    WriteSchedule(progFile("Pelkad.sch"), "second");
    clock.setTimeOfDay(9, 2, 0);
    watching.OnTimer(1);
    EXPECT_EQ(watching.today_text, "  5/07 first") << "no save yet: no reading";
    // Takes the part of another running instance that has saved the schedule.
    platform::SharedBlock other(block);
    other.incrementScheduleCounter();
    // The clock still stands at 9:02, so nothing but the moved counter can cause this reading.
    watching.OnTimer(1);
    EXPECT_EQ(watching.today_text, "  5/07 second");
    // The frame keeps the counter value last seen, so the same save does not count as news at the
    // next tick.
    EXPECT_EQ(frame.sched_counter, 1);
}

}  // namespace

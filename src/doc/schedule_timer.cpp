/*
 * Drives the schedule from the frame's timers: shows today's text, fires reminders and timed
 * entries, and keeps the clock pane current. OnTimer rereads the schedule when scroll_req is 0,
 * then HandleMinutes passes each due minute to HandleMinute, and Run carries out the actions.
 * scroll_req is the shared signal: 0 asks for a reading, other values hold it off. m_lastMinute
 * keeps a minute from being handled twice, and from_download makes reminders ask before they start
 * a program.
 */
#include "doc/schedule_timer.h"

#include "doc/list_layout.h"
#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "platform/file.h"
#include "platform/file_ops.h"
#include "platform/frame_window.h"
#include "platform/message_box.h"
#include "platform/status_pane.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>
#include <cstdio>

namespace doc {

namespace {

// Enough for the 2,999 lines of 250 bytes the reading looks at.
constexpr std::size_t kMaxScheduleBytes = 2999 * 250 + 2;
// Minutes handled late after ticks were missed; a longer gap (a machine
// that slept) is not replayed.
constexpr std::int64_t kMaxCatchUpMinutes = 60;

// Seconds are cleared so that all ticks within a minute give the same number; a time that cannot
// be converted gives nothing.
std::optional<std::int64_t> minuteOf(platform::SYSTEMTIME t) {
    t.wSecond = 0;
    t.wMilliseconds = 0;
    const std::optional<std::int64_t> seconds = platform::timeOfLocal(t);
    if (!seconds) return std::nullopt;
    return *seconds / 60;
}

bool endsWith(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && s.substr(s.size() - tail.size()) == tail;
}

std::string withoutTrailingBlanks(std::string s) {
    while (!s.empty() && s.back() == ' ') s.pop_back();
    return s;
}

}  // namespace

ScheduleTimer::ScheduleTimer(CPkdDoc& doc, platform::FrameWindow& frame, ScheduleHost& host, platform::Clock& clock)
    : m_doc(doc), m_frame(frame), m_host(host), m_clock(clock) {}

std::string ScheduleTimer::ClockText(int clockShift, const platform::SYSTEMTIME& now) {
    if (clockShift == 1) return "shift";
    char text[16];
    std::snprintf(text, sizeof text, "%i:%02i", now.wHour, now.wMinute);
    return text;
}

// Timer 1 is the regular tick. Timer 2 stops itself, opens cur_path_1 and forces a reading of the
// schedule in the program's TMP folder.
void ScheduleTimer::OnTimer(int id) {
    if (id != 1 && id != 2) return;
    if (id == 2) {
        m_host.StopTimer2();
        m_doc.update_mode = doc::kUpdateNone;
        if (m_doc.services) m_doc.services->OpenFileByType(m_doc.cur_path_1, 0);
        m_doc.scroll_req = 0;
    }
    const int counter = m_doc.ScheduleCounter();
    // A changed counter forces a new reading. The message pane is cleared because today's text is
    // put only into an empty pane.
    if (counter != 0 && counter != m_frame.sched_counter) {
        m_doc.scroll_req = 0;
        m_frame.sched_counter = counter;
        m_host.SetStatusText(platform::kPaneMessage, "");
    }
    const platform::SYSTEMTIME now = m_clock.now();
    if (m_doc.scroll_req == 0 && !m_doc.sys_val[0].empty()) {
        ReadSchedule(id, now);
        if (id == 2) {
            if (m_doc.services) m_doc.services->OpenFileByType(m_doc.cur_path_1, 0);
            // After a reading for timer 2 this tick ends here; minutes and clock pane wait for the
            // next tick of timer 1.
            return;
        }
    }
    std::string text = today_text;
    // Without a line for today the date and weekday are shown instead, and the same text goes to
    // the reminder search.
    if (text.empty()) {
        char line[64];
        std::snprintf(line, sizeof line, "%d/%02d  %s", now.wMonth, now.wDay, weekdayCell(now.wDayOfWeek).c_str());
        text = line;
    }
    if (m_host.StatusText(platform::kPaneMessage).empty()) m_host.SetStatusText(platform::kPaneMessage, text);
    HandleMinutes(now, text);
    // The clock is read again because a timed entry may just have set it.
    m_host.SetStatusText(platform::kPaneClock, ClockText(m_frame.clock_shift, m_clock.now()));
}

void ScheduleTimer::ReadSchedule(int id, const platform::SYSTEMTIME& now) {
    // Set before any of the early returns below, so a schedule that is missing, unreadable or
    // without today's line is not read again on every tick. HandleMinute resets it on the full
    // hour.
    m_doc.scroll_req = 1;
    m_host.RestartTimer1(kSlowPeriod);
    // Cleared first, so that a failed reading does not leave the text of an earlier one.
    today_text.clear();
    from_download = false;
    std::string path = id == 1 ? m_doc.sys_val[0] : m_doc.prog_dir + "\\TMP\\PelkadE3.sch";
    bool downloaded = id == 2;
    if (m_doc.FtpDriveOfPath(path) != 0) {
        // A schedule from an FTP drive counts as downloaded for timer 1 too, so its reminders ask
        // before starting programs.
        downloaded = true;
        if (!doc::showsListsOnly(m_doc.list_split) && !m_doc.no_display) {
            const std::string local = m_host.FetchFtpFile(path);
            if (!local.empty()) path = local;
        }
    }
    if (endsWith(path, "+sch") || endsWith(path, "-sch")) {
        const std::string plain = m_doc.prog_dir + "\\TMP\\PelkadE0.sch";
        // A schedule that cannot be deciphered shows nothing: an older
        // work copy must not stand in for it, nor a calendar be made there.
        const int result = m_doc.CipherFileContents(5, path, plain);
        if (result != 0 && result != 9) return;
        path = plain;
    }
    platform::File file(path, platform::File::Mode::Read);
    if (!file.isOpen()) {
        // The new calendar is not searched now; its line for today appears with the next reading.
        CreateCalendar(path, now);
        return;
    }
    std::string data(kMaxScheduleBytes, '\0');
    data.resize(file.read(data.data(), data.size()));
    const TodayLine today = findTodayLine(data, now);
    if (!today.found) return;
    today_text = today.text;
    from_download = downloaded;
    // Line numbers start at 1, so a found line also keeps scroll_req from asking for another
    // reading.
    m_doc.scroll_req = today.line;
}

void ScheduleTimer::CreateCalendar(const std::string& path, const platform::SYSTEMTIME& now) {
    // Only a file that is not there is made: one that exists but could not
    // be opened keeps what it holds.
    if (platform::createNewFile(path) != 0) return;
    platform::File file(path, platform::File::Mode::ReadWrite);
    if (file.isOpen()) file.write(buildCalendar(now));
}

void ScheduleTimer::HandleMinutes(const platform::SYSTEMTIME& now, const std::string& text) {
    const std::optional<std::int64_t> minute = minuteOf(now);
    if (!minute || m_lastMinute == minute) return;
    // The minutes since the last one handled; after a clock that went back
    // (or the first tick) only this one.
    std::int64_t first = *minute;
    // With 600 handled last and 603 now, minutes 601 to 603 run. With 800 last and 1000 now, the
    // start is the larger of 801 and 941, which leaves 60 minutes.
    if (m_lastMinute && *m_lastMinute < *minute) first = std::max(*m_lastMinute + 1, *minute - kMaxCatchUpMinutes + 1);
    // Stored before the loop, because SetClock may replace it during the loop and the comparison
    // below detects that.
    m_lastMinute = *minute;
    for (std::int64_t m = first; m <= *minute; ++m) {
        const std::optional<platform::SYSTEMTIME> at = m == *minute ? now : platform::localTimeOf(m * 60);
        if (at) HandleMinute(at->wHour, at->wMinute, text);
        // A timed entry that set the clock starts the count anew.
        if (m_lastMinute != *minute) break;
    }
}

void ScheduleTimer::HandleMinute(int hour, int minute, const std::string& text) {
    // On the full hour the next tick reads the schedule again, which also brings in the new day's
    // line after midnight.
    if (minute == 0) m_doc.scroll_req = 0;
    Run(reminderAt(text, hour, minute), true);
    // Slot times are written as hour * 100 + minute, so 7:05 is 705. Every slot with this time
    // runs, after the reminder.
    for (int slot = 0; slot < 30; ++slot)
        if (m_doc.timer_time[slot] == hour * 100 + minute) Run(timedEntryAction(m_doc.timer_msg[slot]), false);
}

// Timed entries and reminders from a local schedule start without a question. A downloaded one
// needs a Yes, with No as the default button, and is refused when there is no ui to ask.
bool ScheduleTimer::MayStart(const ScheduleAction& action, bool reminder) {
    if (!reminder || !from_download) return true;
    if (!m_doc.ui) return false;
    const std::string question = std::string(res::LoadStr(res::kStrDownloadedScheduleRuns)) + action.text;
    return m_doc.ui->messageBox(question, "", platform::MB_YESNO | platform::MB_ICONQUESTION | platform::MB_DEFBUTTON2) ==
           platform::IDYES;
}

void ScheduleTimer::Run(const ScheduleAction& action, bool reminder) {
    using Kind = ScheduleAction::Kind;
    if (action.StartsProgram() && !MayStart(action, reminder)) return;
    switch (action.kind) {
    case Kind::None: return;
    case Kind::Box:
        if (reminder) m_host.BringToFront();
        if (m_doc.ui)
            m_doc.ui->messageBox(action.text, reminder ? res::LoadStr(res::kStrReminderCaption) : "", platform::MB_OK);
        return;
    // reminderAt adds two blanks to the text it cuts from, which would otherwise end up in the
    // file name.
    case Kind::Sound: m_host.PlaySoundFile(withoutTrailingBlanks(action.argument)); return;
    case Kind::Open: m_doc.RunProgram(withoutTrailingBlanks(action.argument), "", "", 0, platform::kShowPlain); return;
    case Kind::Program: {
        // An entry that names no program ("" or "default") starts nothing.
        const std::string& program = m_doc.sys_val[action.number];
        if (!program.empty() && program != "default") m_doc.RunProgram(program, action.argument, "", 0, platform::kShowPlain);
        return;
    }
    case Kind::Background:
        m_doc.bk_color = action.number;
        m_doc.update_mode = doc::kUpdateText;
        m_doc.UpdateAllViews();
        return;
    case Kind::ClockShift:
        // A shift counts only from the normal state and a return only from the shifted one, so a
        // repeated entry does not set the clock twice.
        if (m_frame.clock_shift == 0) SetClock(action, 1);
        return;
    case Kind::ClockReturn:
        if (m_frame.clock_shift == 1) SetClock(action, 0);
        return;
    }
}

// Date and seconds stay as they are. If the clock cannot be set, clock_shift and m_lastMinute are
// left unchanged.
void ScheduleTimer::SetClock(const ScheduleAction& action, int shiftAfter) {
    platform::SYSTEMTIME t = m_clock.now();
    t.wHour = static_cast<WORD>(action.hour);
    t.wMinute = static_cast<WORD>(action.minute);
    if (m_clock.set(t) != 0) {
        if (m_doc.ui) m_doc.ui->messageBox(res::LoadStr(res::kStrClockNotSet), "", platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return;
    }
    m_frame.clock_shift = shiftAfter;
    // The minute set counts as handled. After a shift from 7:00 to 8:00 the entries for 8:00 do
    // not run and the count goes on with 8:01.
    m_lastMinute = minuteOf(t);
}

}  // namespace doc

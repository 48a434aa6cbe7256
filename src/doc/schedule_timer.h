#pragma once
// The frame's timers 1 and 2 without the window: one tick refreshes the
// clock pane and the date text, re-reads the schedule when a copy saved it
// (the shared change counter), at each full hour and on timer 2, raises the
// reminders of today's line five minutes ahead and fires the thirty timed
// entries. The frame owns one and calls OnTimer from its window timer; what
// needs the window (status panes, the timer period, sounds, the FTP fetch)
// it asks through ScheduleHost.
//
// Each minute is handled once, on the first tick that falls in it, and the
// minutes that passed without a tick (the window was busy) are handled
// late, up to an hour back, so no reminder or timed entry is lost; a
// change of the clock by a timed entry is a jump, and the minutes it skips
// are not replayed.
//
// A schedule that came from an FTP pseudo-drive is outside input: before
// one of its reminders starts a program ("EXE:", "EX" + entry) the user is
// asked.

#include "doc/schedule.h"
#include "platform/clock.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

class CPkdDoc;

namespace platform {
class FrameWindow;
}

namespace doc {

class ScheduleHost {
public:
    virtual ~ScheduleHost() = default;
    virtual std::string StatusText(int pane) const = 0;
    virtual void SetStatusText(int pane, std::string_view text) = 0;
    // Restarts timer 1 with this period, and stops the one-shot timer 2.
    virtual void RestartTimer1(int periodMs) = 0;
    virtual void StopTimer2() = 0;
    virtual void BringToFront() = 0;
    // Plays a sound file and returns when it ended (or could not play).
    virtual void PlaySoundFile(const std::string& path) = 0;
    // Copies a file of an FTP pseudo-drive into the work folder; the local
    // copy's path, or "" when it could not be fetched.
    virtual std::string FetchFtpFile(const std::string& path) = 0;
};

class ScheduleTimer {
public:
    static constexpr int kFastPeriod = 1000;   // until the schedule was read
    static constexpr int kSlowPeriod = 10000;  // from then on

    // The frame's shared members (clock_shift, sched_counter) live in
    // `frame`; all four must outlive the timer.
    ScheduleTimer(CPkdDoc& doc, platform::FrameWindow& frame, ScheduleHost& host, platform::Clock& clock);

    // One tick of timer 1 or 2; other ids do nothing.
    void OnTimer(int id);

    // The clock pane's text: "shift" while shifted, else "H:MM".
    static std::string ClockText(int clockShift, const platform::SYSTEMTIME& now);

    std::string today_text;       // today's line with its continuation, or ""
    bool from_download = false;   // today_text came from an FTP pseudo-drive

private:
    void ReadSchedule(int id, const platform::SYSTEMTIME& now);
    void CreateCalendar(const std::string& path, const platform::SYSTEMTIME& now);
    void HandleMinutes(const platform::SYSTEMTIME& now, const std::string& text);
    void HandleMinute(int hour, int minute, const std::string& text);
    void Run(const ScheduleAction& action, bool reminder);
    void SetClock(const ScheduleAction& action, int shiftAfter);
    bool MayStart(const ScheduleAction& action, bool reminder);

    CPkdDoc& m_doc;
    platform::FrameWindow& m_frame;
    ScheduleHost& m_host;
    platform::Clock& m_clock;
    std::optional<std::int64_t> m_lastMinute;  // minutes since 1970 of the last minute handled
};

}  // namespace doc

#pragma once
// The schedule file and the texts the frame timer acts on, with no I/O:
// the calendar the system writes when the schedule is missing, the search
// for today's line, the reminder five minutes ahead in that line, and the
// action of a timed entry. The timer (schedule_timer.h) carries them out.
//
// Schedule format (Shift-JIS, CR LF lines when the system writes them):
// lines before "#strt/" or the first month marker are ignored; a month
// marker is "**", 54 hyphens, "MM/YYYY--" (65 characters) and gives the
// year of the day lines after it; a day line is " %2d/%02d " and a weekday
// cell, then the user's text; a line whose first and third characters are
// blanks right after a day line continues it; "#end/" ends the schedule.

#include "platform/clock.h"

#include <string>
#include <string_view>

namespace doc {

// The Gregorian rule: every fourth year, but not the centuries that 400
// does not divide (2000 is a leap year, 2100 is not).
bool isLeapYear(int year);
int daysInMonth(int year, int month);

// The four-byte weekday cell of string 260 for 0 (Sunday) to 6.
std::string weekdayCell(int weekday);

// The text of a new schedule: "#strt/", then 61 months from today (the
// first from today's day on), each after its month marker, the marker of
// the month after them, and "#end/". Saturday and Sunday get four blanks
// in place of the weekday cell.
std::string buildCalendar(const platform::SYSTEMTIME& today);

struct TodayLine {
    bool found = false;
    std::string text;  // the day line and, appended unchanged, its continuation
    int line = 0;      // its line number, from 1
};

// Today's line of a schedule text: from "#strt/" or the first month marker
// on, the first line holding " M/DD" (today's month and day) at a position
// from 0 to 9, under no marker yet or under a marker of this year. The
// search ends at "#end/", at the end and after 2,999 lines. Lines longer
// than 249 bytes are cut there (one byte is dropped at the cut).
TodayLine findTodayLine(std::string_view schedule, const platform::SYSTEMTIME& today);

// What a reminder or a timed entry asks for.
struct ScheduleAction {
    enum class Kind { None, Box, Sound, Open, Program, Background, ClockShift, ClockReturn };
    Kind kind = Kind::None;
    std::string text;      // Box: the message; Open, Program: the command text
    std::string argument;  // Sound: the file; Open: the file; Program: the parameters
    int number = 0;        // Program: entry 1 to 9; Background: preset 0 to 6
    int hour = 0;          // ClockShift, ClockReturn: the time to set
    int minute = 0;
    // Starts another program (what a downloaded schedule must not do unasked).
    bool StartsProgram() const { return kind == Kind::Open || kind == Kind::Program; }
};

// The reminder that today's text gives at hour:minute, five minutes before
// a time written in it as "HH:MM" (a blank for a leading zero), or, after
// noon, as the 12-hour "HH:MMp" or "HH:MMP". A time preceded by "-" gives
// none; one followed by "p" or "P" gives one only from noon on. A command
// ("SND:", "EXE:", "EX" + entry, "BK" + preset) right after the time is
// carried out; other text is shown in a box. An "EX" entry other than 1
// to 9 and a "BK" preset other than 0 to 6 do nothing.
ScheduleAction reminderAt(std::string_view text, int hour, int minute);

// The action of a timed entry text: "MSG:", "SND:", "EXE:", "EX" + entry +
// any character, "BK" + preset + any character, "TM0:HHMM" (shift the
// clock), "TM1:HHMM" (set it back); anything else, or a bad digit or time,
// does nothing.
ScheduleAction timedEntryAction(std::string_view message);

}  // namespace doc

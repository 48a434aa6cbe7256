// The schedule's texts: the calendar made when the schedule is missing,
// today's line, the reminder five minutes ahead and the timed entries.
#include "doc/schedule.h"
#include "support/test_paths.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using Kind = doc::ScheduleAction::Kind;

// The weekday is taken as given and not worked out from the date, so callers must pass the right
// one, counted from Sunday as 0.
platform::SYSTEMTIME date(int year, int month, int day, int weekday) {
    platform::SYSTEMTIME t;
    t.wYear = static_cast<WORD>(year);
    t.wMonth = static_cast<WORD>(month);
    t.wDay = static_cast<WORD>(day);
    t.wDayOfWeek = static_cast<WORD>(weekday);
    return t;
}

// Builds the line that opens a month, ending for example in "05/2026--". The tests look for it
// byte for byte in the calendar, so the number of dashes and the two-digit month matter.
std::string marker(int month, int year) {
    char text[96];
    std::snprintf(text, sizeof text, "**------------------------------------------------------%02d/%d--", month, year);
    return text;
}

TEST(Calendar, WrittenOnNewYearsEveMatchesTheGoldenFile) {
    const std::string golden = test::readHostFile(std::string(DUOPAN_TEST_DATA) + "/doc/calendar_20261231.sch");
    // An empty golden text would say nothing about the calendar, so the test ends here.
    ASSERT_FALSE(golden.empty());
    EXPECT_EQ(doc::buildCalendar(date(2026, 12, 31, 4)), golden);
}

// A year divisible by 100 is a leap year only if 400 divides it too: 2000 and 2400 have 29 days,
// 2100 has 28.
TEST(Calendar, FebruaryFollowsTheGregorianRule) {
    struct Case {
        int year;
        int days;
    } cases[] = {{2024, 29}, {2026, 28}, {2000, 29}, {2100, 28}, {2400, 29}};
    for (const Case& c : cases) EXPECT_EQ(doc::daysInMonth(c.year, 2), c.days) << c.year;
    const std::string text = doc::buildCalendar(date(2100, 2, 27, 6));
    // The March marker has to follow directly on the line of 28 February, so an extra day between
    // them would break the match.
    EXPECT_NE(text.find("  2/28     \r\n" + marker(3, 2100)), std::string::npos) << "2100 has no 29 February";
}

// Feeds the output of buildCalendar to findTodayLine, so a change of the line form in one of them
// alone shows up here. Lines are counted from 1.
TEST(Calendar, IsFoundAgainByTodaysLineSearch) {
    const platform::SYSTEMTIME today = date(2027, 3, 9, 2);
    const doc::TodayLine line = doc::findTodayLine(doc::buildCalendar(today), today);
    ASSERT_TRUE(line.found);
    EXPECT_EQ(line.line, 3) << "#strt/, the marker, then today";
    EXPECT_EQ(line.text, "  3/09 " + doc::weekdayCell(2));
}

TEST(TodayLine, FollowsTheStartMarkersYearsAndContinuations) {
    const platform::SYSTEMTIME today = date(2026, 5, 7, 4);
    const std::string thisYear = marker(5, 2026), lastYear = marker(5, 2025);
    struct Case {
        const char* name;
        std::string text;
        int line;  // 0: no today's line
        // The expected text of a continued day is joined without a line break: "  5/07 a" and "
        // more" give "  5/07 a   more". In the case cut at 249 bytes the date stands after 300
        // other bytes and is lost.
        std::string found;
    } cases[] = {
        {"no start line and no marker", "  5/07 x\r\n", 0, ""},
        {"after #strt/", "junk\r\n#strt/\r\n  5/07 meet\r\n", 3, "  5/07 meet"},
        {"LF-only lines", "#strt/\n  5/06 a\n  5/07 b\n", 3, "  5/07 b"},
        {"key at position 10 or later", "#strt/\r\n  5/06 call 5/07 x  5/07\r\n", 0, ""},
        {"another year's day is skipped", lastYear + "\r\n  5/07 old\r\n" + thisYear + "\r\n  5/07 new\r\n", 4,
         "  5/07 new"},
        {"continuation appended unchanged", "#strt/\r\n  5/07 a\r\n   more\r\n  5/08 b\r\n", 2, "  5/07 a   more"},
        {"a following day is no continuation", "#strt/\r\n  5/07 a\r\n  5/08 b\r\n", 2, "  5/07 a"},
        {"stops at #end/", "#strt/\r\n#end/\r\n  5/07 late\r\n", 0, ""},
        {"cut at 249 bytes", "#strt/\r\n" + std::string(300, 'x') + "  5/07\r\n", 0, ""},
    };
    for (const Case& c : cases) {
        const doc::TodayLine line = doc::findTodayLine(c.text, today);
        EXPECT_EQ(line.found, c.line != 0) << c.name;
        EXPECT_EQ(line.line, c.line) << c.name;
        EXPECT_EQ(line.text, c.found) << c.name;
    }
}

TEST(TodayLine, StopsAtTheLineLimit) {
    std::string text = "#strt/\r\n";
    for (int i = 0; i < 3100; ++i) text += "x\r\n";
    EXPECT_FALSE(doc::findTodayLine(text + "  5/07\r\n", date(2026, 5, 7, 4)).found);
}

TEST(Reminder, FiveMinutesAheadByTheRulesOfTheLine) {
    struct Case {
        const char* text;
        // The time of the tick, not of the appointment. 10:25 looks for 10:30, 21:55 looks for
        // 22:00 and matches 10:00p, and 23:57 goes past midnight to 0:02.
        int hour, minute;
        Kind kind;
        // Two blanks are added at the end of the line's text. An appointment's text starts at the
        // blank before its time, while a word of three characters and a colon right after the time
        // moves the start to that word.
        std::string message;
        int number = 0;
    } cases[] = {
        {"  5/07 10:30 dentist", 10, 25, Kind::Box, " 10:30 dentist  "},
        {"  5/07 -10:30 dentist", 10, 25, Kind::None, ""},
        {"  5/07 10:30 dentist", 10, 24, Kind::None, ""},
        {"  5/07 10:00p late call", 21, 55, Kind::Box, " 10:00p late call  "},
        {"  5/07 10:00P late call", 21, 55, Kind::Box, " 10:00P late call  "},
        {"  5/07 10:00p late call", 9, 55, Kind::None, ""},  // "p": afternoon only
        {"  5/07  9:05 early", 9, 0, Kind::Box, "  9:05 early  "},
        {"  5/07  0:02 night", 23, 57, Kind::Box, "  0:02 night  "},
        {"  5/07 12:00 BK3: tint", 11, 55, Kind::Background, "BK3: tint  ", 3},
        {"  5/07 12:00 EX2:report.doc", 11, 55, Kind::Program, "EX2:report.doc  ", 2},
        {"  5/07 12:00 EX0:report.doc", 11, 55, Kind::None, ""},
        {"  5/07 12:00 EXz:report.doc", 11, 55, Kind::None, ""},
        {"  5/07 12:00 BK9:", 11, 55, Kind::None, ""},
        {"  5/07 12:00 TEL: 03", 11, 55, Kind::Box, "TEL: 03  "},  // not a command: shown from it on
        {"  5/07 12:00 a long note: here", 11, 55, Kind::Box, " 12:00 a long note: here  "},
    };
    for (const Case& c : cases) {
        const doc::ScheduleAction action = doc::reminderAt(c.text, c.hour, c.minute);
        EXPECT_EQ(action.kind, c.kind) << c.text << " at " << c.hour << ":" << c.minute;
        if (c.kind == Kind::Box) {
            EXPECT_EQ(action.text, c.message) << c.text;
        }
        // EX0 and EXz name no program and BK9 no background, so these cases expect None and their
        // number is not looked at.
        if (c.kind == Kind::Background || c.kind == Kind::Program) {
            EXPECT_EQ(action.number, c.number) << c.text;
        }
    }
    // The path has a blank inside, so the argument must run to the end of the line and not stop at
    // the first blank.
    const doc::ScheduleAction open = doc::reminderAt("  5/07 12:00 EXE:C:\\a b.txt", 11, 55);
    EXPECT_EQ(open.kind, Kind::Open);
    EXPECT_EQ(open.argument, "C:\\a b.txt  ") << "the two appended blanks stay with the argument";
}

// Timed entries hold the command alone, without date or time. The character after the three-letter
// word and its digit is not fixed: EX5; and "BK2 " are accepted like the forms with a colon.
TEST(TimedEntry, CommandsAndTheirArguments) {
    struct Case {
        const char* message;
        Kind kind;
        std::string argument;
        // TM0:0930 is split into hour 9 and minute 30. 2400 has no valid hour, 12x0 has a letter
        // and 12 is too short, so these give None.
        int number = 0, hour = 0, minute = 0;
    } cases[] = {
        {"MSG:lunch", Kind::Box, ""},
        {"SND:C:\\bell.wav", Kind::Sound, "C:\\bell.wav"},
        {"EXE:C:\\run.txt", Kind::Open, "C:\\run.txt"},
        {"EX5;C:\\a.pdf", Kind::Program, "C:\\a.pdf", 5},
        {"EX0:C:\\a.pdf", Kind::None, ""},
        {"BK2 ", Kind::Background, " ", 2},
        {"TM0:0930", Kind::ClockShift, "0930", 0, 9, 30},
        {"TM1:2359", Kind::ClockReturn, "2359", 0, 23, 59},
        {"TM0:2400", Kind::None, ""},
        {"TM0:12x0", Kind::None, ""},
        {"TM0:12", Kind::None, ""},
        {"XYZ:abc", Kind::None, ""},
        {"", Kind::None, ""},
    };
    for (const Case& c : cases) {
        const doc::ScheduleAction action = doc::timedEntryAction(c.message);
        EXPECT_EQ(action.kind, c.kind) << c.message;
        if (c.kind == Kind::Box) {
            EXPECT_EQ(action.text, "lunch");
        }
        if (c.kind == Kind::Sound || c.kind == Kind::Open || c.kind == Kind::Program) {
            EXPECT_EQ(action.argument, c.argument);
        }
        // Number, hour and minute are compared in every case, so a rejected entry must leave them
        // at 0 and not half filled.
        EXPECT_EQ(action.number, c.number) << c.message;
        EXPECT_EQ(action.hour, c.hour) << c.message;
        EXPECT_EQ(action.minute, c.minute) << c.message;
    }
}

}  // namespace

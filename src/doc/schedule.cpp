/*
 * Turns schedule text into today's line and into actions, and writes the text of a new calendar.
 * findTodayLine reads the schedule through LineReader, tracking the year from the month markers.
 * reminderAt then searches the line found for a time, while timedEntryAction works on a separate
 * entry text; both leave the shared commands to commandAction. Nothing is carried out here: the
 * result is a ScheduleAction, whose kind None means there is nothing to do.
 */
#include "doc/schedule.h"

#include "res/string_ids.h"
#include "res/string_table.h"

#include <cstdio>

namespace doc {

namespace {

constexpr int kCalendarMonths = 61;
constexpr int kMaxScheduleLines = 2999;
constexpr std::size_t kLineBytes = 250;  // bytes taken for a line, the last one dropped
constexpr std::size_t kMarkerLength = 65;
constexpr std::size_t kKeyLastPosition = 9;

// The "**", 54 hyphens, two month digits and a slash fill positions 0 to 58, so a four-digit year
// stands at 59 to 62. isMonthMarker and markerYear depend on this layout.
std::string monthMarker(int month, int year) {
    char text[96];
    std::snprintf(text, sizeof text, "**------------------------------------------------------%02d/%d--", month, year);
    return text;
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// A marker line of 65 characters: its year from the tens and units digits.
bool isMonthMarker(std::string_view line) {
    return line.size() == kMarkerLength && line.substr(0, 2) == "**" && isDigit(line[61]);
}
// For a marker ending in "2031--" positions 61 and 62 hold 3 and 1, which gives 2000 + 30 + 1. The
// century is fixed.
int markerYear(std::string_view line) { return 2000 + 10 * (line[61] - '0') + (line[62] - '0'); }

// Reads the schedule a line at a time: a line ends at CR (with the LF after
// it), LF, a byte 255 or the end of the text; of a longer line 250 bytes
// are taken and the 250th dropped, so the next line starts after it.
class LineReader {
public:
    explicit LineReader(std::string_view text) : m_text(text) {}
    // Becomes true once Next has run into the end of the text. A last line without a line end is
    // therefore returned together with AtEnd, and must still be looked at.
    bool AtEnd() const { return m_end; }
    std::string Next() {
        std::string line;
        while (true) {
            if (m_pos >= m_text.size()) {
                m_end = true;
                return line;
            }
            const char c = m_text[m_pos++];
            if (c == '\r' || c == '\n' || c == '\xff') {
                if (c == '\r' && m_pos < m_text.size() && m_text[m_pos] == '\n') ++m_pos;
                return line;
            }
            // The byte in c has already been consumed. A line of 300 bytes comes back as 249 bytes
            // and then as a second line of 50.
            if (line.size() + 1 == kLineBytes) return line;
            line += c;
        }
    }

private:
    std::string_view m_text;
    std::size_t m_pos = 0;
    bool m_end = false;
};

std::string timeText(int hour, int minute, const char* suffix) {
    char text[32];
    std::snprintf(text, sizeof text, "%2d:%02d%s", hour, minute, suffix);
    return text;
}

ScheduleAction box(std::string text) {
    ScheduleAction action;
    action.kind = ScheduleAction::Kind::Box;
    action.text = std::move(text);
    return action;
}

// The commands that reminders and timed entries share; None for others.
ScheduleAction commandAction(std::string_view command, std::string_view argument, std::string_view text) {
    using Kind = ScheduleAction::Kind;
    ScheduleAction action;
    action.argument = std::string(argument);
    action.text = std::string(text);
    // Zero for a short command fails both digit ranges below, so the kind stays None. The fourth
    // character is not checked: "EX3:" and "EX3 " both mean entry 3.
    const char n = command.size() >= 3 ? command[2] : 0;
    if (command == "SND:") {
        action.kind = Kind::Sound;
    } else if (command == "EXE:") {
        action.kind = Kind::Open;
    } else if (command.substr(0, 2) == "EX" && n >= '1' && n <= '9') {
        action.kind = Kind::Program;
        action.number = n - '0';
    } else if (command.substr(0, 2) == "BK" && n >= '0' && n <= '6') {
        action.kind = Kind::Background;
        action.number = n - '0';
    }
    return action;
}

// Wider than what commandAction accepts. "EX0:" counts as a command here but yields None, so
// reminderAt shows no box for it.
bool isCommandPrefix(std::string_view command) {
    return command == "SND:" || command.substr(0, 2) == "EX" || command.substr(0, 2) == "BK";
}

}  // namespace

bool isLeapYear(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int daysInMonth(int year, int month) {
    if (month == 2) return isLeapYear(year) ? 29 : 28;
    if (month == 4 || month == 6 || month == 9 || month == 11) return 30;
    return 31;
}

std::string weekdayCell(int weekday) {
    const std::string_view cells = res::LoadStr(res::kStrWeekdayCells);
    const std::size_t at = static_cast<std::size_t>(weekday % 7) * 4;
    // Keeps substr from throwing when the resource string is shorter than 28 bytes. Weekday 3, for
    // instance, reads bytes 12 to 15.
    if (at >= cells.size()) return "    ";
    return std::string(cells.substr(at, 4));
}

std::string buildCalendar(const platform::SYSTEMTIME& today) {
    int year = today.wYear;
    int month = today.wMonth;
    int weekday = today.wDayOfWeek % 7;
    std::string text = "#strt/\r\n" + monthMarker(month, year) + "\r\n";
    for (int m = 0; m < kCalendarMonths; ++m) {
        for (int day = m == 0 ? today.wDay : 1; day <= daysInMonth(year, month); ++day) {
            const std::string cell = weekday == 0 || weekday == 6 ? "    " : weekdayCell(weekday);
            char line[64];
            std::snprintf(line, sizeof line, " %2d/%02d %s\r\n", month, day, cell.c_str());
            text += line;
            // The weekday is carried on from day to day across the months, so every cell depends
            // on the weekday given in today.
            weekday = (weekday + 1) % 7;
        }
        if (++month > 12) {
            month = 1;
            ++year;
        }
        text += monthMarker(month, year) + "\r\n";
    }
    return text + "#end/\r\n";
}

TodayLine findTodayLine(std::string_view schedule, const platform::SYSTEMTIME& today) {
    // For 7 March the key is " 3/07". Its leading blank keeps " 1/05" from matching inside "
    // 11/05".
    char key[32];
    std::snprintf(key, sizeof key, " %d/%02d", today.wMonth, today.wDay);
    LineReader reader(schedule);
    TodayLine result;
    std::string line;
    bool started = false;
    int sectionYear = -1;
    for (int number = 1; number <= kMaxScheduleLines; ++number) {
        line = reader.Next();
        if (line == "#end/") break;
        if (isMonthMarker(line)) {
            started = true;
            sectionYear = markerYear(line);
        } else if (line.compare(0, 6, "#strt/") == 0) {
            started = true;
        } else if (started && line.find(key) <= kKeyLastPosition && (sectionYear < 0 || sectionYear == today.wYear)) {
            // A failed find returns the largest size value, so the position limit rejects it too.
            // A sectionYear of -1 means no marker has been seen, and then any year fits.
            result.found = true;
            result.line = number;
            break;
        }
        // Tested after the line was examined, so that a last line without a line end can still
        // match.
        if (reader.AtEnd()) break;
    }
    const std::string next = reader.AtEnd() ? std::string() : reader.Next();
    // The next day line is not taken for a continuation: its third character is a month digit, as
    // in "  3/08" or " 11/05".
    if (next.size() >= 3 && next[0] == ' ' && next[2] == ' ') line += next;
    if (result.found) result.text = line;
    return result;
}

ScheduleAction reminderAt(std::string_view text, int hour, int minute) {
    // At 23:57 this looks for 0:02, with the hour wrapping past midnight.
    int h = hour, m = minute + 5;
    if (m > 59) {
        m -= 60;
        h = (h + 1) % 24;
    }
    std::size_t p = text.find(timeText(h, m, ""));
    // At 14:25 the search for "14:30" is followed by " 2:30p" and then " 2:30P".
    if (p == std::string_view::npos && h > 12) {
        p = text.find(timeText(h - 12, m, "p"));
        if (p == std::string_view::npos) p = text.find(timeText(h - 12, m, "P"));
    }
    if (p == std::string_view::npos) return {};
    if (p > 0 && text[p - 1] == '-') return {};
    // For a time inside the text, s[0] is the character before it, s[1] to s[5] the time and s[6]
    // what follows. The two blanks make s[6] exist when the time ends the text.
    const std::string s = std::string(text.substr(p > 0 ? p - 1 : 0)) + "  ";
    // At 9:25 the search for " 9:30" also hits " 9:30p", which means the evening.
    if ((s[6] == 'p' || s[6] == 'P') && hour < 12) return {};
    const std::size_t colon = s.find(':', 7);
    // In "  9:30 SND:a" the command's colon is at 10, three characters after its start at 7. Up to
    // two more characters may stand in between; no colon in that range means plain text.
    if (colon < 10 || colon > 12) return box(s);
    const std::string_view command = std::string_view(s).substr(colon - 3, 4);
    const std::string_view from = std::string_view(s).substr(colon - 3);
    if (!isCommandPrefix(command)) return box(std::string(from));
    return commandAction(command, std::string_view(s).substr(colon + 1), from);
}

ScheduleAction timedEntryAction(std::string_view message) {
    using Kind = ScheduleAction::Kind;
    // substr cuts a short message without failing, and the argument is then empty.
    const std::string_view command = message.substr(0, 4);
    const std::string_view argument = message.substr(command.size());
    if (command == "MSG:") return box(std::string(argument));
    if (command == "TM0:" || command == "TM1:") {
        ScheduleAction action;
        if (argument.size() < 4 || !isDigit(argument[0]) || !isDigit(argument[1]) || !isDigit(argument[2]) ||
            !isDigit(argument[3]))
            return action;
        const int hh = (argument[0] - '0') * 10 + (argument[1] - '0');
        const int mm = (argument[2] - '0') * 10 + (argument[3] - '0');
        // The kind is set only after all checks, so each return before that gives an action of
        // kind None.
        if (hh > 23 || mm > 59) return action;
        action.kind = command == "TM0:" ? Kind::ClockShift : Kind::ClockReturn;
        action.hour = hh;
        action.minute = mm;
        return action;
    }
    return commandAction(command, argument, message);
}

}  // namespace doc

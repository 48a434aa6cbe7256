/*
 * Turns listing text into FtpEntry values one line at a time. Both public functions hand a line
 * parser to entriesOf, which cuts the text into lines, keeps what the parser returns and drops a
 * line for which it returns nothing. A date or time field that cannot be read becomes -1 and fails
 * a later range check, and the dates of the three line forms meet in utcTime. No state passes from
 * one line to the next.
 */
#include "platform/ftp_list_parse.h"

#include <array>
#include <chrono>
#include <limits>
#include <optional>

namespace platform {

namespace {

using std::string_view;

char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

bool equalsNoCase(string_view a, string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

bool isDigits(string_view s) {
    if (s.empty()) return false;
    for (char c : s)
        if (c < '0' || c > '9') return false;
    return true;
}

// Decimal digits to a number, refusing anything else and overflow.
std::optional<std::int64_t> parseNumber(string_view s) {
    if (!isDigits(s)) return std::nullopt;
    std::int64_t v = 0;
    for (char c : s) {
        int d = c - '0';
        // Tested before multiplying, since signed overflow is undefined. With v at
        // 922337203685477580 a final 7 passes and gives the largest int64, while a final 8 lowers
        // the bound by one and is refused.
        if (v > (std::numeric_limits<std::int64_t>::max() - d) / 10) return std::nullopt;
        v = v * 10 + d;
    }
    return v;
}

// -1 stands for no number: it lies below the ranges that the callers or utcTime accept for a
// field.
int number(string_view s) { return static_cast<int>(parseNumber(s).value_or(-1)); }

std::optional<std::int64_t> utcTime(int y, int mo, int d, int h, int mi, int s) {
    using namespace std::chrono;
    // Checked before the casts below, where a -1 would turn into a large unsigned value.
    if (mo < 1 || d < 1) return std::nullopt;
    year_month_day ymd{year{y}, month{static_cast<unsigned>(mo)}, day{static_cast<unsigned>(d)}};
    // A second of 60, a leap second, is let through and counts as the first second of the next
    // minute.
    if (!ymd.ok() || h < 0 || h > 23 || mi < 0 || mi > 59 || s < 0 || s > 60) return std::nullopt;
    return duration_cast<seconds>(sys_days{ymd}.time_since_epoch()).count() + h * 3600 + mi * 60 + s;
}

int yearOf(std::int64_t utc) {
    using namespace std::chrono;
    year_month_day ymd{floor<days>(sys_seconds{seconds{utc}})};
    return static_cast<int>(ymd.year());
}

bool isDotName(string_view name) { return name.empty() || name == "." || name == ".."; }

// The entries `parseLine` makes of the lines of `text`, at most `maxEntries`.
template <typename ParseLine>
std::vector<FtpEntry> entriesOf(string_view text, std::size_t maxEntries, ParseLine parseLine) {
    std::vector<FtpEntry> entries;
    while (!text.empty() && entries.size() < maxEntries) {
        std::size_t nl = text.find('\n');
        string_view line = text.substr(0, nl);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        if (std::optional<FtpEntry> e = parseLine(line)) entries.push_back(std::move(*e));
        if (nl == string_view::npos) break;
        text.remove_prefix(nl + 1);
    }
    return entries;
}

// ---- MLSD ----

// "modify=YYYYMMDDHHMMSS[.sss]".
std::int64_t mlsdTime(string_view v) {
    // Characters after the first 14 digits are not looked at: 20261219041600.123 gives 19 December
    // 2026, 04:16:00. A value that cannot be read gives 0, the mark for an unknown time.
    if (v.size() < 14 || !isDigits(v.substr(0, 14))) return 0;
    auto field = [&](std::size_t at, std::size_t len) { return number(v.substr(at, len)); };
    return utcTime(field(0, 4), field(4, 2), field(6, 2), field(8, 2), field(10, 2), field(12, 2))
        .value_or(0);
}

std::optional<FtpEntry> parseMlsdLine(string_view line) {
    std::size_t space = line.find(' ');
    // The first blank ends the facts, so later blanks belong to the name. Without a '=' before it
    // the line is no MLSD line.
    if (space == string_view::npos || line.substr(0, space).find('=') == string_view::npos)
        return std::nullopt;
    FtpEntry entry;
    entry.name = std::string(line.substr(space + 1));
    if (isDotName(entry.name)) return std::nullopt;
    // Held back until the loop ends, because size may come before type and a folder's size must
    // stay 0.
    std::int64_t size = 0;
    for (string_view facts = line.substr(0, space); !facts.empty();) {
        std::size_t semi = facts.find(';');
        string_view fact = facts.substr(0, semi);
        facts.remove_prefix(semi == string_view::npos ? facts.size() : semi + 1);
        std::size_t eq = fact.find('=');
        if (eq == string_view::npos) continue;
        string_view key = fact.substr(0, eq), value = fact.substr(eq + 1);
        if (equalsNoCase(key, "type")) {
            // These are the listed folder itself and its parent, which a server may send under a
            // full path that isDotName would not catch.
            if (equalsNoCase(value, "cdir") || equalsNoCase(value, "pdir")) return std::nullopt;
            entry.isDirectory = equalsNoCase(value, "dir");
        } else if (equalsNoCase(key, "size")) {
            size = parseNumber(value).value_or(0);
        } else if (equalsNoCase(key, "modify")) {
            entry.mtime = mlsdTime(value);
        }
    }
    if (!entry.isDirectory) entry.size = size;
    return entry;
}

// ---- LIST ----

struct Token {
    std::size_t begin, end;
};

std::vector<Token> tokensOf(string_view line) {
    std::vector<Token> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && line[i] == ' ') ++i;
        std::size_t begin = i;
        while (i < line.size() && line[i] != ' ') ++i;
        if (i > begin) tokens.push_back({begin, i});
    }
    return tokens;
}

int monthOf(string_view s) {
    static constexpr std::array<string_view, 12> kMonths = {"jan", "feb", "mar", "apr", "may", "jun",
                                                            "jul", "aug", "sep", "oct", "nov", "dec"};
    for (std::size_t m = 0; m < kMonths.size(); ++m)
        if (equalsNoCase(s, kMonths[m])) return static_cast<int>(m) + 1;
    return 0;
}

// "HH:MM" (year-less date) or a year.
struct TimeOrYear {
    // timeOrYearOf fills either hour and minute or year; a year still at -1 tells unixTime that
    // the date came without one.
    int hour = -1, minute = -1, year = -1;
};

std::optional<TimeOrYear> timeOrYearOf(string_view s) {
    TimeOrYear t;
    if (s.size() == 5 && s[2] == ':') {
        t.hour = number(s.substr(0, 2));
        t.minute = number(s.substr(3, 2));
        if (t.hour < 0 || t.hour > 23 || t.minute < 0 || t.minute > 59) return std::nullopt;
    } else if (s.size() == 4 && isDigits(s)) {
        t.year = number(s);
    } else {
        return std::nullopt;
    }
    return t;
}

std::int64_t unixTime(int month, int day, const TimeOrYear& t, std::int64_t nowUtc) {
    if (t.year >= 0) return utcTime(t.year, month, day, 0, 0, 0).value_or(0);
    int year = yearOf(nowUtc);
    std::optional<std::int64_t> at = utcTime(year, month, day, t.hour, t.minute, 0);
    // A date more than a day ahead is taken from the year before: read on 2 January 2027, "Dec 19
    // 04:16" becomes 19 December 2026. That year is also tried when the current one lacks the
    // date, as with 29 February; if it fails too, the time is 0.
    if (!at || *at > nowUtc + 86400) at = utcTime(year - 1, month, day, t.hour, t.minute, 0);
    return at.value_or(0);
}

bool isPermissions(string_view s) {
    if (s.size() < 10) return false;
    // Looks only at the nine characters after the type, so a mark behind them, such as the '+' of
    // an access list, does not refuse the line.
    for (char c : s.substr(1, 9))
        if (string_view("rwxsStTl-").find(c) == string_view::npos) return false;
    return true;
}

// "-rw-r--r-- 1 owner group 1234 Dec 19 04:16 name": the size, month, day
// and time-or-year columns are found together, so a missing group column
// or an owner name with digits does not shift them. The name starts one
// blank after the time column and may itself hold blanks.
std::optional<FtpEntry> parseUnixLine(string_view line, std::int64_t nowUtc) {
    char kind = line.empty() ? '\0' : line[0];
    if (kind != '-' && kind != 'd' && kind != 'l') return std::nullopt;
    std::vector<Token> tok = tokensOf(line);
    if (tok.empty() || !isPermissions(line.substr(0, tok[0].end))) return std::nullopt;
    auto text = [&](std::size_t i) { return line.substr(tok[i].begin, tok[i].end - tok[i].begin); };
    // Tries token m as the month, with the size before it and the day and time behind it. In the
    // example above Dec is token 5; without the group column it is token 4. The first position
    // where all four fit wins, so a date inside the name is not reached.
    for (std::size_t m = 2; m + 2 < tok.size(); ++m) {
        int month = monthOf(text(m));
        int day = number(text(m + 1));
        std::optional<TimeOrYear> when = timeOrYearOf(text(m + 2));
        std::optional<std::int64_t> size = parseNumber(text(m - 1));
        if (month == 0 || day < 1 || day > 31 || !when || !size) continue;
        std::size_t nameAt = tok[m + 2].end + 1;
        if (nameAt >= line.size()) return std::nullopt;
        FtpEntry entry;
        entry.name = std::string(line.substr(nameAt));
        entry.isDirectory = kind == 'd';
        if (kind == 'l') {
            std::size_t arrow = entry.name.find(" -> ");
            if (arrow != std::string::npos) {
                // Reads the target's last character, so it must run before resize cuts the target
                // off.
                entry.isDirectory = entry.name.back() == '/';
                entry.name.resize(arrow);
            }
        }
        if (isDotName(entry.name)) return std::nullopt;
        entry.size = entry.isDirectory ? 0 : *size;
        entry.mtime = unixTime(month, day, *when, nowUtc);
        return entry;
    }
    return std::nullopt;
}

// "MM-DD-YY  hh:mmAM  <DIR>  name" or "... 1234 name"; the year may have
// four digits and the time may be 24-hour without AM/PM.
std::optional<std::int64_t> dosTime(string_view date, string_view time) {
    if (date.size() != 8 && date.size() != 10) return std::nullopt;
    if (date[2] != '-' || date[5] != '-') return std::nullopt;
    int month = number(date.substr(0, 2)), day = number(date.substr(3, 2));
    int year = number(date.substr(6));
    // Must come before the century is added: -1 + 2000 would pass as the year 1999.
    if (year < 0) return std::nullopt;
    if (date.size() == 8) year += year < 70 ? 2000 : 1900;
    bool pm = false, twelveHour = false;
    if (time.size() == 7) {
        string_view half = time.substr(5);
        twelveHour = true;
        if (equalsNoCase(half, "PM")) pm = true;
        else if (!equalsNoCase(half, "AM")) return std::nullopt;
        time = time.substr(0, 5);
    }
    if (time.size() != 5 || time[2] != ':') return std::nullopt;
    int hour = number(time.substr(0, 2)), minute = number(time.substr(3, 2));
    if (twelveHour) {
        if (hour < 1 || hour > 12) return std::nullopt;
        // 12 counts as 0 before the half day is added: 12:16AM gives hour 0, 12:16PM gives 12 and
        // 04:16PM gives 16.
        hour = hour % 12 + (pm ? 12 : 0);
    }
    return utcTime(year, month, day, hour, minute, 0);
}

std::optional<FtpEntry> parseDosLine(string_view line) {
    std::vector<Token> tok = tokensOf(line);
    if (tok.size() < 4) return std::nullopt;
    auto text = [&](std::size_t i) { return line.substr(tok[i].begin, tok[i].end - tok[i].begin); };
    std::optional<std::int64_t> when = dosTime(text(0), text(1));
    if (!when) return std::nullopt;
    FtpEntry entry;
    entry.isDirectory = equalsNoCase(text(2), "<DIR>");
    if (!entry.isDirectory) {
        // Sizes may be grouped, as in 1,234,567. A word here that is neither <DIR> nor a number
        // drops the line.
        std::string digits;
        for (char c : text(2))
            if (c != ',') digits += c;
        std::optional<std::int64_t> size = parseNumber(digits);
        if (!size) return std::nullopt;
        entry.size = *size;
    }
    entry.name = std::string(line.substr(tok[3].begin));
    if (isDotName(entry.name)) return std::nullopt;
    entry.mtime = *when;
    return entry;
}

}  // namespace

std::vector<FtpEntry> parseMlsdListing(string_view text, std::size_t maxEntries) {
    return entriesOf(text, maxEntries, parseMlsdLine);
}

std::vector<FtpEntry> parseListListing(string_view text, std::int64_t nowUtc, std::size_t maxEntries) {
    // No line fits both forms: the Unix one needs '-', 'd' or 'l' first, while a DOS date begins
    // with a digit.
    return entriesOf(text, maxEntries, [nowUtc](string_view line) {
        std::optional<FtpEntry> e = parseUnixLine(line, nowUtc);
        return e ? e : parseDosLine(line);
    });
}

}  // namespace platform

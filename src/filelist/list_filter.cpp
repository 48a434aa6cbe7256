/*
 * Turns three filter texts into parsed rules and tests files against them. parseFilter strips the
 * prefixes and leaves either a name pattern or a size or date limit; passesFilters then scores a
 * file against each rule and joins the results by the OR flags. filterExpression works apart from
 * both, on the raw text, and brackets it to show the same grouping. Nothing is kept between calls.
 */
#include "filelist/list_filter.h"

#include "platform/sjis.h"

#include <cctype>
#include <ctime>

namespace filelist {

namespace {

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// The decimal number at `from`, stopping at the first non-digit (0 if none).
int numberAt(std::string_view s, std::size_t from) {
    int v = 0;
    // The bound on v is tested before each digit, so the result is at most 999999 and the int
    // cannot overflow: "1234567" gives 123456. A start past the end gives 0.
    for (std::size_t i = from; i < s.size() && isDigit(s[i]) && v < 100000; ++i) v = v * 10 + (s[i] - '0');
    return v;
}

// Whether a "<" or ">" text is a size: the first of "m", "k", "b" found
// decides, and it must not stand first.
bool isSizeText(std::string_view s) {
    for (char unit : {'m', 'k', 'b'}) {
        const std::size_t at = s.find(unit);
        if (at != std::string_view::npos) return at > 0;
    }
    return false;
}

// Each unit multiplies what was read so far and other characters are passed over, so "10k" and
// "10kb" both give 10240.
std::uint64_t readSize(std::string_view s) {
    std::uint64_t v = 0;
    for (char c : s) {
        if (isDigit(c)) v = v * 10 + static_cast<unsigned>(c - '0');
        else if (c == 'k') v *= 1024;
        else if (c == 'm') v *= 1048576;
    }
    return v;
}

// Local midnight of a date text, 0 when it cannot be read.
std::int64_t readDate(std::string_view s) {
    if (s.size() <= 3) return 0;
    int year = 0, month = 0, day = 0;
    const std::size_t slash = s.find('/');
    if (slash != std::string_view::npos) {
        // Without a second "/" the month is the next two characters and the
        // day follows them ("2010/0506").
        year = numberAt(s, 0);
        const std::size_t slash2 = s.find('/', slash + 1);
        month = slash2 != std::string_view::npos ? numberAt(s, slash + 1) : numberAt(s.substr(slash + 1, 2), 0);
        day = numberAt(s, slash2 != std::string_view::npos ? slash2 + 1 : slash + 3);
    } else if (s.size() > 6) {
        year = numberAt(s.substr(0, 4), 0);
        month = numberAt(s.substr(5, 2), 0);
        day = numberAt(s, 7);
    } else if (s.size() >= 5) {
        year = numberAt(s.substr(0, 2), 0);
        month = numberAt(s.substr(3, 2), 0);
        day = numberAt(s, 5);
    } else {
        year = numberAt(s.substr(0, 2), 0);
        month = numberAt(s, 3);
    }
    // 0 to 49 become 2000 to 2049 and 50 to 99 become 1950 to 1999; the range test below then
    // turns 1950 away.
    if (year < 50) year += 2000;
    else if (year < 100) year += 1900;
    if (day == 0) day = 1;
    if (!(year > 1950 && year < 2050 && month >= 1 && month <= 12 && day >= 1 && day <= 31)) return 0;
    std::tm tm{};
    tm.tm_year = year - 1900;
    tm.tm_mon = month - 1;
    tm.tm_mday = day;
    // -1 lets mktime work out daylight saving for that day; a fixed 0 would put midnight an hour
    // off where summer time applies.
    tm.tm_isdst = -1;
    return static_cast<std::int64_t>(std::mktime(&tm));
}

// r_k of one filter: >= 0 matches.
int filterResult(const ParsedFilter& f, std::string_view name, std::uint64_t size, std::int64_t time) {
    if (f.kind == '<' || f.kind == '>') {
        const bool above = f.kind == '>';
        if (f.size_limit != 0) return (above ? size >= f.size_limit : size < f.size_limit) ? 1 : -1;
        return (above ? time >= f.date_limit : time < f.date_limit) ? 1 : -1;
    }
    int r = 1;
    if (!f.pattern.empty()) {
        std::string_view pattern = f.pattern;
        const bool anchored = pattern.front() == '|';
        if (anchored) pattern.remove_prefix(1);
        const std::size_t at = platform::findText(name, pattern);
        r = at == platform::npos || (anchored && at != 0) ? -1 : static_cast<int>(at);
        if (!f.after_star.empty() && r >= 0) {
            // The search starts behind the first part, so the two cannot overlap: "ab*bc" does not
            // match "abc".
            const std::size_t tail = platform::findText(name, f.after_star, at + pattern.size());
            r = tail == platform::npos ? -1 : static_cast<int>(tail);
        }
    }
    // Position 0 counts as a match, so a change of sign alone would not reverse it: 0 becomes -1,
    // 5 becomes -6, and -1 becomes 0.
    if (f.kind == '!') r = -1 - r;
    return r;
}

void appendPart(std::string& out, std::string_view filter) {
    if (filter.front() == '+') {
        out += "+[";
        out += filter.substr(1);
    } else {
        out += "&[";
        out += filter;
    }
    out += "]";
}

}  // namespace

// The "+" is taken off before the kind, so "+>10k" gives or_flag '+', kind '>' and size_limit
// 10240, while in "!+x" the "+" belongs to the pattern.
ParsedFilter parseFilter(std::string_view text) {
    ParsedFilter f;
    std::string folded = platform::makeLower(text);
    std::string_view s = folded;
    if (s.empty()) return f;
    if (s.front() == '+') {
        f.or_flag = '+';
        s.remove_prefix(1);
        if (s.empty()) return f;
    }
    if (s.front() == '!' || s.front() == '<' || s.front() == '>') {
        f.kind = s.front();
        s.remove_prefix(1);
    }
    if (f.kind == '<' || f.kind == '>') {
        if (isSizeText(s)) f.size_limit = readSize(s);
        else f.date_limit = readDate(s);
        return f;
    }
    const std::size_t star = platform::findChar(s, '*');
    f.star = star == platform::npos ? -1 : static_cast<int>(star);
    if (f.star > 0) {
        f.after_star = std::string(s.substr(star + 1));
        f.pattern = std::string(s.substr(0, star));
    } else {
        f.pattern = std::string(s);
    }
    return f;
}

bool passesFilters(const ParsedFilter (&filters)[3], std::string_view foldedName,
                   std::uint64_t size, std::int64_t time) {
    const bool m1 = filterResult(filters[0], foldedName, size, time) >= 0;
    const bool m2 = filterResult(filters[1], foldedName, size, time) >= 0;
    const bool m3 = filterResult(filters[2], foldedName, size, time) >= 0;
    const bool or2 = filters[1].or_flag == '+';
    const bool or3 = filters[2].or_flag == '+';
    // The filters group from the left: "txt", "+doc", "!old" reads (1 or 2) and 3, so "old.doc"
    // fails on the third. The flag of filter 1 is not looked at.
    if (!or2 && !or3) return m1 && m2 && m3;
    if (or2 && !or3) return (m1 || m2) && m3;
    if (!or2) return (m1 && m2) || m3;
    return m1 || m2 || m3;
}

std::string filterExpression(std::string_view f1, std::string_view f2, std::string_view f3) {
    std::string out;
    if (!f1.empty()) out = "[" + std::string(f1) + "]";
    if (!f2.empty()) {
        appendPart(out, f2);
        // Only an OR followed by an AND needs the parentheses.
        if (f2.front() == '+' && !f3.empty() && f3.front() != '+') out = "(" + out + ")";
    }
    if (!f3.empty()) appendPart(out, f3);
    return out;
}

}  // namespace filelist

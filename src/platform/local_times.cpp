/*
 * Turns time stamps into local broken-down times, calling localtime_r only where arithmetic cannot
 * stand in for it. A request goes first to the last answer, then to a span day whose zone data is
 * known, and last to localtime_r. Results of localtime_r also feed the span: the second such time
 * in a row on one UTC day tests whether that day can be computed from then on. Lookups change this
 * state, so one object must not serve two threads at once without a lock.
 */
#include "platform/local_times.h"

#include <cstring>
#include <initializer_list>

namespace platform {

namespace {

constexpr long long kDaySeconds = 86400;

// Rounds down for a positive `b`, where plain division rounds toward zero: second -1 gives day -1,
// not 0, which leaves 86399 as the second of that day.
long long floorDiv(long long a, long long b) { return a / b - (a % b < 0 ? 1 : 0); }

// The broken-down form of `t` moved by `offset` seconds, as a UTC time
// (days to civil date after H. Hinnant's algorithm); the zone fields are
// taken from `zone`.
std::tm shifted(std::time_t t, const std::tm& zone) {
    const long long s = static_cast<long long>(t) + zone.tm_gmtoff;
    const long long days = floorDiv(s, kDaySeconds);
    const long long secs = s - days * kDaySeconds;
    std::tm tm{};
    tm.tm_hour = static_cast<int>(secs / 3600);
    tm.tm_min = static_cast<int>(secs / 60 % 60);
    tm.tm_sec = static_cast<int>(secs % 60);
    tm.tm_wday = static_cast<int>(days + 4 - floorDiv(days + 4, 7) * 7);  // 1970-01-01 was a Thursday
    // Counts days from 1 March of year 0, so a leap day comes last in its year. Day 0 gives era 4,
    // yoe 369, doy 306 and mp 10, which is 1 January 1970.
    const long long z = days + 719468;
    const long long era = floorDiv(z, 146097);
    const long long doe = z - era * 146097;
    const long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const long long mp = (5 * doy + 2) / 153;
    const long long day = doy - (153 * mp + 2) / 5 + 1;
    const long long month = mp < 10 ? mp + 3 : mp - 9;
    const long long year = yoe + era * 400 + (month <= 2 ? 1 : 0);
    tm.tm_mday = static_cast<int>(day);
    tm.tm_mon = static_cast<int>(month - 1);
    tm.tm_year = static_cast<int>(year - 1900);
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    static constexpr int kDaysBeforeMonth[] = {0, 31, 59, 90, 120, 151, 181, 212, 243, 273, 304, 334};
    tm.tm_yday = kDaysBeforeMonth[tm.tm_mon] + tm.tm_mday - 1 + (leap && tm.tm_mon > 1 ? 1 : 0);
    tm.tm_isdst = zone.tm_isdst;
    tm.tm_gmtoff = zone.tm_gmtoff;
    tm.tm_zone = zone.tm_zone;
    return tm;
}

bool sameZone(const std::tm& a, const std::tm& b) {
    return a.tm_gmtoff == b.tm_gmtoff && a.tm_isdst == b.tm_isdst &&
           (a.tm_zone == b.tm_zone || (a.tm_zone && b.tm_zone && std::strcmp(a.tm_zone, b.tm_zone) == 0));
}

bool sameTime(const std::tm& a, const std::tm& b) {
    return a.tm_sec == b.tm_sec && a.tm_min == b.tm_min && a.tm_hour == b.tm_hour && a.tm_mday == b.tm_mday &&
           a.tm_mon == b.tm_mon && a.tm_year == b.tm_year && a.tm_wday == b.tm_wday && a.tm_yday == b.tm_yday &&
           sameZone(a, b);
}

}  // namespace

bool LocalTimes::fitsOffset(std::time_t t, const std::tm& tm) { return sameTime(shifted(t, tm), tm); }

bool LocalTimes::makeSpan(long long day, const std::tm& sample) {
    for (const long long end : {day * kDaySeconds, day * kDaySeconds + kDaySeconds - 1}) {
        const std::time_t t = static_cast<std::time_t>(end);
        std::tm tm{};
        if (!localtime_r(&t, &tm) || !sameZone(tm, sample) || !fitsOffset(t, tm)) return false;
    }
    // Stored only after both ends pass, so a failed try keeps the former span usable.
    m_zone = sample;
    m_spanDay = day;
    m_hasSpan = true;
    return true;
}

std::tm LocalTimes::at(std::time_t t) {
    // Files made together share their time to the second.
    if (m_hasLast && t == m_lastTime) return m_last;
    m_last = compute(t);
    m_lastTime = t;
    m_hasLast = true;
    return m_last;
}

std::tm LocalTimes::compute(std::time_t t) {
    const long long day = floorDiv(static_cast<long long>(t), kDaySeconds);
    // The day is the UTC one, even where the local date differs.
    if (m_hasSpan && day == m_spanDay) return shifted(t, m_zone);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return {};
    // A day is tried once, at its second time: a day that holds a change
    // asks localtime_r for each of its times.
    if (m_hasLastDay && day == m_lastDay) {
        // Tried or not, the flag is then set, so a day that fails is not tested again until
        // another day comes between.
        if (!m_lastDayTried && fitsOffset(t, tm)) makeSpan(day, tm);
        m_lastDayTried = true;
    } else {
        m_hasLastDay = true;
        m_lastDay = day;
        m_lastDayTried = false;
    }
    return tm;
}

}  // namespace platform

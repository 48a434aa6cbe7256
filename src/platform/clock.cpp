/*
 * Converts between seconds since 1970 and local SYSTEMTIME values by the C library's time zone
 * rules, and reads and sets the system clock. Both directions go through std::tm, and a time that
 * cannot be expressed comes back as an empty optional. FakeClock keeps a time in memory instead
 * and records what it was asked to set.
 */
#include "platform/clock.h"

#include "platform/error_codes.h"

#include <cerrno>
#include <ctime>

namespace platform {

namespace {

constexpr long kFirstYear = 1601;   // the range of SYSTEMTIME's year
constexpr long kLastYear = 30827;

std::optional<SYSTEMTIME> fromTm(const std::tm& tm, int milliseconds) {
    // tm_year counts from 1900, so 125 means 2025. The range is tested before the year is narrowed
    // to a WORD.
    long year = static_cast<long>(tm.tm_year) + 1900;
    if (year < kFirstYear || year > kLastYear) return std::nullopt;
    SYSTEMTIME st;
    st.wYear = static_cast<WORD>(year);
    st.wMonth = static_cast<WORD>(tm.tm_mon + 1);
    st.wDayOfWeek = static_cast<WORD>(tm.tm_wday);
    st.wDay = static_cast<WORD>(tm.tm_mday);
    st.wHour = static_cast<WORD>(tm.tm_hour);
    st.wMinute = static_cast<WORD>(tm.tm_min);
    st.wSecond = static_cast<WORD>(tm.tm_sec);
    st.wMilliseconds = static_cast<WORD>(milliseconds);
    return st;
}

std::optional<std::tm> localTm(std::int64_t seconds) {
    // localtime_r need not look at TZ again; mktime does. Read it here too,
    // so both directions always use the same zone.
    tzset();
    std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    if (!localtime_r(&t, &tm)) return std::nullopt;
    return tm;
}

}  // namespace

std::int64_t steadyMilliseconds() {
    timespec ts{};
    // The monotonic clock does not jump when the system time is set, so its values serve for
    // measuring intervals, not as dates.
    clock_gettime(CLOCK_MONOTONIC, &ts);
    return static_cast<std::int64_t>(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

SYSTEMTIME localTimeNow() {
    timespec ts{};
    clock_gettime(CLOCK_REALTIME, &ts);
    std::optional<std::tm> tm = localTm(ts.tv_sec);
    std::optional<SYSTEMTIME> st;
    if (tm) st = fromTm(*tm, static_cast<int>(ts.tv_nsec / 1000000));
    // A failed conversion gives a default SYSTEMTIME, as the caller gets no error.
    return st.value_or(SYSTEMTIME{});
}

std::optional<SYSTEMTIME> localTimeOf(std::int64_t seconds) {
    std::optional<std::tm> tm = localTm(seconds);
    if (!tm) return std::nullopt;
    return fromTm(*tm, 0);
}

std::optional<std::int64_t> timeOfLocal(const SYSTEMTIME& local) {
    std::tm tm{};
    tm.tm_year = local.wYear - 1900;
    tm.tm_mon = local.wMonth - 1;
    tm.tm_mday = local.wDay;
    tm.tm_hour = local.wHour;
    tm.tm_min = local.wMinute;
    tm.tm_sec = local.wSecond;
    // Lets mktime work out whether daylight saving time applies on that date.
    tm.tm_isdst = -1;
    // mktime returns -1 both for failure and for the second before 1970:
    // tm_wday, which it fills only on success, tells them apart.
    tm.tm_wday = -1;
    // mktime carries surplus days over instead of failing: 31 April comes out as 1 May.
    std::time_t t = mktime(&tm);
    if (t == static_cast<std::time_t>(-1) && tm.tm_wday == -1) return std::nullopt;
    return static_cast<std::int64_t>(t);
}

long utcOffsetSeconds(std::int64_t seconds) {
    std::optional<std::tm> tm = localTm(seconds);
    // Positive east of Greenwich: 32400 for a zone nine hours ahead. A failed conversion also
    // gives 0, the same as UTC.
    return tm ? tm->tm_gmtoff : 0;
}

int setLocalTime(const SYSTEMTIME& local) {
    if (local.wMonth < 1 || local.wMonth > 12 || local.wDay < 1 || local.wDay > 31 ||
        local.wHour > 23 || local.wMinute > 59 || local.wSecond > 59 || local.wMilliseconds > 999)
        return kErrorInvalidParameter;
    std::optional<std::int64_t> seconds = timeOfLocal(local);
    if (!seconds) return kErrorInvalidParameter;
    timespec ts{};
    ts.tv_sec = static_cast<std::time_t>(*seconds);
    ts.tv_nsec = static_cast<long>(local.wMilliseconds) * 1000000;
    if (clock_settime(CLOCK_REALTIME, &ts) == 0) return kOk;
    // A missing privilege is reported apart from a time the system refuses.
    return errno == EPERM ? kErrorPrivilegeNotHeld : kErrorInvalidParameter;
}

int FakeClock::set(const SYSTEMTIME& local) {
    set_calls.push_back(local);
    // The call is recorded either way, but the time changes only when the preset result is
    // success.
    if (set_result == 0) time = local;
    return set_result;
}

// The date and the milliseconds stay as they are.
void FakeClock::setTimeOfDay(int hour, int minute, int second) {
    time.wHour = static_cast<WORD>(hour);
    time.wMinute = static_cast<WORD>(minute);
    time.wSecond = static_cast<WORD>(second);
}

}  // namespace platform

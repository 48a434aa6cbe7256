#pragma once
// Time services: a steady millisecond clock for the system's clock()-style
// waits, the local date and time as the system's SYSTEMTIME record, local
// broken-down time of a 64-bit time value and back, the machine's offset
// from UTC, and setting the system clock.
//
// Local time follows the process's time zone (TZ, else /etc/localtime).
//
// Clock is the wall clock as the schedule timer sees it (read and set);
// SystemClock is the real one, FakeClock a clock that tests set by hand.

#include "platform/win_types.h"

#include <cstdint>
#include <optional>
#include <vector>

namespace platform {

// Milliseconds on a clock that never jumps with the wall clock: only the
// difference of two readings means anything.
std::int64_t steadyMilliseconds();

// A date and time as the Windows SYSTEMTIME record holds it.
struct SYSTEMTIME {
    WORD wYear = 0;
    WORD wMonth = 0;      // 1 to 12
    WORD wDayOfWeek = 0;  // 0 = Sunday
    WORD wDay = 0;        // 1 to 31
    WORD wHour = 0;
    WORD wMinute = 0;
    WORD wSecond = 0;
    WORD wMilliseconds = 0;
    bool operator==(const SYSTEMTIME&) const = default;
};

// The local date and time now (GetLocalTime).
SYSTEMTIME localTimeNow();

// The local date and time of seconds since 1970-01-01 UTC (milliseconds 0);
// nothing outside the years SYSTEMTIME can hold (1601 to 30827).
std::optional<SYSTEMTIME> localTimeOf(std::int64_t seconds);

// Seconds since 1970-01-01 UTC of a local date and time, as mktime counts
// it: fields out of range carry over (month 13 is January of the next year)
// and wDayOfWeek and wMilliseconds are ignored; nothing when the time
// cannot be represented.
std::optional<std::int64_t> timeOfLocal(const SYSTEMTIME& local);

// Seconds that local time is ahead of UTC at the given moment (32400 in
// Japan); daylight saving time counts.
long utcOffsetSeconds(std::int64_t seconds);

// Sets the system clock to a local date and time (SetLocalTime). 0 on
// success; 1314 (privilege not held) when the process may not set the
// clock, 87 when the time is invalid. A failure changes nothing.
int setLocalTime(const SYSTEMTIME& local);

class Clock {
public:
    virtual ~Clock() = default;
    virtual SYSTEMTIME now() const = 0;
    // As setLocalTime: 0 on success, else the error (nothing changed).
    virtual int set(const SYSTEMTIME& local) = 0;
};

class SystemClock : public Clock {
public:
    SYSTEMTIME now() const override { return localTimeNow(); }
    int set(const SYSTEMTIME& local) override { return setLocalTime(local); }
};

// Shows `time` until a test or set() moves it; set() records each call and
// takes the new time only while `set_result` is 0.
class FakeClock : public Clock {
public:
    explicit FakeClock(SYSTEMTIME start = {}) : time(start) {}
    SYSTEMTIME now() const override { return time; }
    int set(const SYSTEMTIME& local) override;
    // Moves to a time of the same day (weekday and date kept).
    void setTimeOfDay(int hour, int minute, int second);

    SYSTEMTIME time;
    int set_result = 0;
    std::vector<SYSTEMTIME> set_calls;
};

}  // namespace platform

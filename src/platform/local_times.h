#pragma once
// Local times of many file times, as localtime_r gives them, without a
// localtime_r call for each: a folder's entries mostly share a day, and
// within a day the zone's offset nearly always holds.
//
// A span is one UTC day (86,400 seconds from a multiple of 86,400). The
// second time that falls into the day of the time before it makes that
// day the span (replacing the one before) when localtime_r at both ends of the day and at the time
// itself gives what the zone's offset, added to the UTC time, gives: the
// same offset, daylight flag and zone name, and no leap second between.
// Times in the span are then worked out from the offset; a day that holds
// a change of the offset (a DST change) keeps asking localtime_r.
//
// The zone is read as it stands when an object is made: one object serves
// one folder read.

#include <ctime>

namespace platform {

class LocalTimes {
public:
    // localtime_r(t); a zeroed tm when localtime_r fails.
    std::tm at(std::time_t t);

private:
    // Whether `tm` is `t` moved by `tm`'s own offset.
    static bool fitsOffset(std::time_t t, const std::tm& tm);
    bool makeSpan(long long day, const std::tm& sample);
    std::tm compute(std::time_t t);

    bool m_hasLast = false;
    std::time_t m_lastTime = 0;
    std::tm m_last{};  // the local time of m_lastTime

    bool m_hasSpan = false;
    long long m_spanDay = 0;
    std::tm m_zone{};  // offset, daylight flag and zone name of the span
    bool m_hasLastDay = false;
    long long m_lastDay = 0;  // the UTC day of the last time asked
    bool m_lastDayTried = false;  // whether that day was tried as a span
};

}  // namespace platform

/*
 * Converts between seconds since 1970 and the packed local date and time by way of the platform's
 * calendar fields. Packing clamps years out of range, while unpacking answers 0 for fields that
 * make no time.
 */
#include "codecs/archive/zip_time.h"

#include "platform/clock.h"

namespace codecs::archive {
namespace {

constexpr int kFirstYear = 1980;
constexpr int kLastYear = kFirstYear + 127;

std::uint32_t pack(int year, int month, int day, int hour, int minute, int second) {
    // For 2024-03-15 13:45:31 the date is 44 << 9 | 3 << 5 | 15 = 0x586F and the time 13 << 11 |
    // 45 << 5 | 15 = 0x6DAF.
    const auto date = static_cast<std::uint32_t>((year - kFirstYear) << 9 | month << 5 | day);
    const auto time = static_cast<std::uint32_t>(hour << 11 | minute << 5 | second / 2);
    return date << 16 | time;
}

}  // namespace

std::int64_t dosTimeToSeconds(std::uint32_t v) {
    platform::SYSTEMTIME t;
    t.wYear = static_cast<WORD>(((v >> 25) & 127) + kFirstYear);
    t.wMonth = static_cast<WORD>((v >> 21) & 15);
    t.wDay = static_cast<WORD>((v >> 16) & 31);
    t.wHour = static_cast<WORD>((v >> 11) & 31);
    t.wMinute = static_cast<WORD>((v >> 5) & 63);
    t.wSecond = static_cast<WORD>((v & 31) * 2);
    // The masks still let impossible values through, such as 31 two-second units giving 62
    // seconds. The day needs no upper test here, as five bits end at 31.
    if (t.wMonth < 1 || t.wMonth > 12 || t.wDay < 1 || t.wHour > 23 || t.wMinute > 59 || t.wSecond > 59) return 0;
    return platform::timeOfLocal(t).value_or(0);
}

std::uint32_t dosTimeOf(std::int64_t seconds) {
    const std::optional<platform::SYSTEMTIME> t = platform::localTimeOf(seconds);
    // With no calendar fields to go by, a year outside the range is passed on purpose, so that the
    // clamping below picks the first or last time.
    if (!t) return dosTimeOfLocal(seconds < 0 ? 0 : kLastYear + 1, 1, 1, 0, 0, 0);
    return dosTimeOfLocal(t->wYear, t->wMonth, t->wDay, t->wHour, t->wMinute, t->wSecond);
}

std::uint32_t dosTimeOfLocal(int year, int month, int day, int hour, int minute, int second) {
    if (year < kFirstYear) return pack(kFirstYear, 1, 1, 0, 0, 0);
    if (year > kLastYear) return pack(kLastYear, 12, 31, 23, 59, 58);
    return pack(year, month & 15, day & 31, hour & 31, minute & 63, second & 63);
}

}  // namespace codecs::archive

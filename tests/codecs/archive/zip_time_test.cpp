/*
 * Pins down the conversion between times in seconds and the packed 32-bit date and time of ZIP
 * headers, in both directions. Expected values come from the platform clock's local time, so the
 * tests hold in whatever time zone they run.
 */
#include "codecs/archive/zip_time.h"

#include <gtest/gtest.h>

#include "platform/clock.h"

namespace {

using namespace codecs::archive;

std::int64_t local(int year, int month, int day, int hour, int minute, int second) {
    platform::SYSTEMTIME t;
    t.wYear = static_cast<WORD>(year);
    t.wMonth = static_cast<WORD>(month);
    t.wDay = static_cast<WORD>(day);
    t.wHour = static_cast<WORD>(hour);
    t.wMinute = static_cast<WORD>(minute);
    t.wSecond = static_cast<WORD>(second);
    return *platform::timeOfLocal(t);
}

TEST(ZipTime, HeaderFieldsAreLocalTimeInTwoSecondUnits) {
    // 2024-05-06 07:08:10: year 44, month 5, day 6; hour 7, minute 8, 5 units.
    const std::uint32_t v = (44u << 25 | 5u << 21 | 6u << 16) | (7u << 11 | 8u << 5 | 5u);
    EXPECT_EQ(dosTimeToSeconds(v), local(2024, 5, 6, 7, 8, 10));
    EXPECT_EQ(dosTimeOf(local(2024, 5, 6, 7, 8, 10)), v);
    EXPECT_EQ(dosTimeOf(local(2024, 5, 6, 7, 8, 11)), v);  // rounded down
}

TEST(ZipTime, TimesRoundTripWithinTheFieldsRange) {
    // The seconds are even, so rounding to two-second units loses nothing. The first and last
    // times are the ends of the 7-bit year field, 1980 + 0 and 1980 + 127.
    for (std::int64_t t : {local(1980, 1, 1, 0, 0, 0), local(1999, 12, 31, 23, 59, 58), local(2038, 1, 19, 3, 14, 8),
                           local(2107, 12, 31, 23, 59, 58)}) {
        EXPECT_EQ(dosTimeToSeconds(dosTimeOf(t)), t) << t;
    }
}

TEST(ZipTime, TimesOutsideTheFieldsAreClampedAndBadFieldsAreNoTime) {
    EXPECT_EQ(dosTimeToSeconds(dosTimeOf(local(1975, 6, 1, 12, 0, 0))), local(1980, 1, 1, 0, 0, 0));
    EXPECT_EQ(dosTimeToSeconds(dosTimeOf(local(2200, 6, 1, 12, 0, 0))), local(2107, 12, 31, 23, 59, 58));
    // The extreme inputs must clamp too, not overflow on the way to calendar fields.
    EXPECT_EQ(dosTimeOf(INT64_MIN), dosTimeOf(local(1980, 1, 1, 0, 0, 0)));
    EXPECT_EQ(dosTimeOf(INT64_MAX), dosTimeOf(local(2107, 12, 31, 23, 59, 58)));
    const std::uint32_t day = 44u << 25 | 5u << 21 | 6u << 16;
    // In order: month and day 0, month 13, day 0, hour 24, minute 60, and 30 two-second units,
    // which would be second 60.
    for (std::uint32_t bad : {0u, 44u << 25 | 13u << 21 | 6u << 16, 44u << 25 | 5u << 21, day | 24u << 11,
                              day | 60u << 5, day | 30u}) {
        EXPECT_EQ(dosTimeToSeconds(bad), 0) << std::hex << bad;
    }
}

}  // namespace

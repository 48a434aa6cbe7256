// Local time conversions under time zones set by the test, and the steady
// clock. Setting the system clock is never exercised: the tests run with
// the privilege to do it.
#include "platform/clock.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <ctime>
#include <thread>

namespace {

// Japan without daylight saving; the POSIX form needs no zone database.
std::string japanZone() {
    return access("/usr/share/zoneinfo/Asia/Tokyo", R_OK) == 0 ? "Asia/Tokyo" : "JST-9";
}

class ZoneTest : public ::testing::Test {
protected:
    void setZone(const std::string& zone) {
        m_zone.emplace("TZ", zone);
        tzset();
    }
    void TearDown() override {
        m_zone.reset();
        tzset();
    }

private:
    std::optional<test::ScopedEnv> m_zone;
};

TEST_F(ZoneTest, UtcOffsetIsTheRealOffsetAtThatMoment) {
    setZone(japanZone());
    EXPECT_EQ(platform::utcOffsetSeconds(std::time(nullptr)), 32400);
    setZone("CET-1CEST,M3.5.0,M10.5.0/3");
    EXPECT_EQ(platform::utcOffsetSeconds(1705320000), 3600);  // 2024-01-15 12:00 UTC
    EXPECT_EQ(platform::utcOffsetSeconds(1721044800), 7200);  // 2024-07-15, summer time
}

TEST_F(ZoneTest, LocalTimeRoundTripsBeyond2038AndBefore1970) {
    setZone(japanZone());
    // 2038-01-19 03:14:08 UTC, one second past the 32-bit limit, is a Tuesday noon in Japan.
    std::optional<platform::SYSTEMTIME> st = platform::localTimeOf(2147483648LL);
    ASSERT_TRUE(st);
    EXPECT_EQ(*st, (platform::SYSTEMTIME{2038, 1, 2, 19, 12, 14, 8, 0}));
    for (std::int64_t t : {-32401LL, -1LL, 0LL, 2147483648LL, 4102444800LL}) {
        std::optional<platform::SYSTEMTIME> local = platform::localTimeOf(t);
        ASSERT_TRUE(local) << t;
        EXPECT_EQ(platform::timeOfLocal(*local), std::optional<std::int64_t>(t)) << t;
    }
}

TEST_F(ZoneTest, OutOfRangeTimesGiveNothingAndFieldsCarryOver) {
    setZone(japanZone());
    EXPECT_FALSE(platform::localTimeOf(std::int64_t{1} << 50));  // far beyond year 30827
    platform::SYSTEMTIME month13{2023, 13, 0, 1, 0, 0, 0, 0};
    platform::SYSTEMTIME january{2024, 1, 0, 1, 0, 0, 0, 0};
    EXPECT_EQ(platform::timeOfLocal(month13), platform::timeOfLocal(january));
}

TEST(Clock, NowAgreesWithTheWallClockAndSteadyClockCountsMilliseconds) {
    // The system clock, not time(): time() reads the kernel's coarse clock,
    // which can still show the last second just after the precise one ticked.
    const auto seconds = [] {
        return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
            .count();
    };
    const std::int64_t before = seconds();
    std::optional<std::int64_t> now = platform::timeOfLocal(platform::localTimeNow());
    const std::int64_t after = seconds();
    ASSERT_TRUE(now);
    EXPECT_GE(*now, before);
    EXPECT_LE(*now, after);

    std::int64_t start = platform::steadyMilliseconds();
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_GE(platform::steadyMilliseconds() - start, 20);
}

}  // namespace

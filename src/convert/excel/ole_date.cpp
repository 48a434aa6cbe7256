/*
 * Turns an OLE day number into calendar fields: oleDateFields adds half a second, splits the day
 * from the time and passes the whole day, recounted from 1970, to civilOfDays.
 */
#include "convert/excel/ole_date.h"

#include <cmath>
#include <cstdint>

namespace convert::excel {

namespace {

constexpr double kLastDay = 2958465.0;  // 9999-12-31
constexpr double kHalfSecond = 1.0 / 172800.0;

// The civil date of a day count from 1970-01-01 (proleptic Gregorian).
OleDateTime civilOfDays(std::int64_t z) {
    // Counting from 0000-03-01 puts the leap day last in its year. Day 0 becomes 719468: era 4,
    // year 369 of it, day 306, hence 1 January 1970.
    z += 719468;
    const std::int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const std::int64_t doe = z - era * 146097;
    const std::int64_t yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    const std::int64_t doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const std::int64_t mp = (5 * doy + 2) / 153;
    OleDateTime fields;
    fields.day = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
    fields.month = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
    fields.year = static_cast<int>(yoe + era * 400 + (fields.month <= 2 ? 1 : 0));
    return fields;
}

}  // namespace

bool oleDateFields(double date, OleDateTime& fields) {
    // Written as a negation so that NaN is refused too.
    if (!(date >= 0.0) || date >= kLastDay + 1.0) return false;
    const double rounded = date + kHalfSecond;
    const double whole = std::floor(rounded);
    constexpr std::int64_t kOleDayZero = -25569;  // 1899-12-30 counted from 1970-01-01
    fields = civilOfDays(static_cast<std::int64_t>(whole) + kOleDayZero);
    // The added half second can carry the last moment of 9999 into year 10000.
    if (fields.year > 9999) return false;
    const int seconds = static_cast<int>((rounded - whole) * 86400.0);
    fields.hour = seconds / 3600;
    fields.minute = seconds / 60 % 60;
    fields.second = seconds % 60;
    return true;
}

}  // namespace convert::excel

/*
 * Checks which files up to three filter texts keep, how those texts are shown as one expression,
 * and how sizes and dates are written in the list. Each filter case goes through parseFilter once
 * per text, and the three results are handed to passesFilters with a lower-cased name, a size and
 * a time. Date limits are compared with local midnights, so the expected times are computed in the
 * zone the test runs in, while the date text test sets a zone of its own. Sizes above 4 GB and a
 * time after 2038 make sure that no value passes through 32 bits.
 */
#include "filelist/entry_texts.h"
#include "filelist/list_filter.h"

#include "platform/sjis.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>

namespace {

using filelist::ParsedFilter;

constexpr std::uint64_t kGB = 1024ull * 1024 * 1024;

// tm counts years from 1900 and months from 0. tm_isdst is -1 so that mktime itself finds out
// whether summer time applies on that day; a fixed 0 could be an hour off.
std::int64_t localMidnight(int y, int m, int d) {
    std::tm tm{};
    tm.tm_year = y - 1900;
    tm.tm_mon = m - 1;
    tm.tm_mday = d;
    tm.tm_isdst = -1;
    return std::mktime(&tm);
}

struct FilterCase {
    const char* f1;
    const char* f2;
    const char* f3;
    const char* name;
    std::uint64_t size;
    std::int64_t time;
    bool kept;
};

TEST(ListFilter, KeepsExactlyTheFilesTheFilterTextsDescribe) {
    const std::int64_t may6 = localMidnight(2010, 5, 6);
    // ">" includes its limit and "<" leaves it out, so the two split the files without overlap:
    // 1048576 bytes pass ">1m", while 10240 fail "<10k". Dates follow the same rule at midnight. A
    // plain second or third text narrows the result and one with "+" widens it, read from left to
    // right: "a", "b", "+c" keeps "c" although it has neither a nor b.
    const FilterCase cases[] = {
        {"abc", "", "", "xABCy.txt", 1, 1, true},  // any case
        {"abc", "", "", "ab.txt", 1, 1, false},
        {"|abc", "", "", "abcd.txt", 1, 1, true},
        {"|abc", "", "", "xabc.txt", 1, 1, false},
        {"!abc", "", "", "xabc.txt", 1, 1, false},
        {"!abc", "", "", "def.txt", 1, 1, true},
        {"a*z", "", "", "abcz.txt", 1, 1, true},
        {"a*z", "", "", "za.txt", 1, 1, false},
        {"*z", "", "", "x*z.txt", 1, 1, true},  // a leading star is a character
        {"*z", "", "", "xz.txt", 1, 1, false},
        {">1m", "", "", "a", 1048576, 1, true},
        {">1m", "", "", "a", 1048575, 1, false},
        {"<10k", "", "", "a", 10239, 1, true},
        {"<10k", "", "", "a", 10240, 1, false},
        {">4096m", "", "", "a", 5 * kGB, 1, true},  // sizes beyond 32 bits
        {">4096m", "", "", "a", 3 * kGB, 1, false},
        {">2010/5/6", "", "", "a", 1, may6, true},
        {">2010/5/6", "", "", "a", 1, may6 - 1, false},
        {">10/5/6", "", "", "a", 1, may6, true},
        {">2010/0506", "", "", "a", 1, may6 - 1, false},  // one "/": month is two characters
        {">2010/0506", "", "", "a", 1, may6, true},
        {"<2010-5-6", "", "", "a", 1, may6 - 1, true},
        {"<10-5-6", "", "", "a", 1, may6, false},
        {">1999/13/1", "", "", "a", 1, 0, true},  // unreadable date: ">" keeps all
        {"<1999/13/1", "", "", "a", 1, may6, false},
        {"txt", "+doc", "", "a.txt", 1, 1, true},
        {"txt", "+doc", "", "b.doc", 1, 1, true},
        {"txt", "+doc", "", "c.xls", 1, 1, false},
        {"txt", "+doc", "!old", "old.doc", 1, 1, false},
        {"txt", "+doc", "!old", "new.doc", 1, 1, true},
        {"a", "b", "+c", "ab", 1, 1, true},
        {"a", "b", "+c", "a", 1, 1, false},
        {"a", "b", "+c", "c", 1, 1, true},
        {"a", "+b", "+c", "c", 1, 1, true},
        {"a", "+b", "+c", "d", 1, 1, false},
    };
    for (const FilterCase& c : cases) {
        const ParsedFilter filters[3] = {filelist::parseFilter(c.f1), filelist::parseFilter(c.f2),
                                         filelist::parseFilter(c.f3)};
        // passesFilters gets the name already in lower case; the upper-case ABC in the first case
        // matches only because of this call.
        EXPECT_EQ(filelist::passesFilters(filters, platform::makeLower(c.name), c.size, c.time), c.kept)
            << "[" << c.f1 << "][" << c.f2 << "][" << c.f3 << "] " << c.name << " " << c.size;
    }
}

TEST(ListFilter, ExpressionShowsTheGroupingAsTyped) {
    // Brackets appear where "+" joins before a later "&". With the "+" last, reading from left to
    // right already gives the grouping, so none are written.
    EXPECT_EQ(filelist::filterExpression("txt", "+doc", "!old"), "([txt]+[doc])&[!old]");
    EXPECT_EQ(filelist::filterExpression("TXT", "doc", "+old"), "[TXT]&[doc]+[old]");
    EXPECT_EQ(filelist::filterExpression("", "", ""), "");
}

TEST(EntryTexts, SizesKeepTheirWidthsUpToTotalsBeyond200GB) {
    // From 1 MB on a size is written as whole megabytes, "M" and the remaining kilobytes. The
    // remainder runs to 1023, so it has three digits or four. Large totals outgrow the usual width
    // rather than being cut: 220 GB and 512 KB give 225280M512.
    const struct {
        std::int64_t value;
        int mode;
        const char* text;
    } cases[] = {
        {-1, 0, ""},
        {-2, 0, "      +"},
        {999, 0, "    999"},
        {1234, 0, "  1,234"},
        {1048576, 0, "  1M000"},
        {1048576 + 1000 * 1024, 0, " 1M1000"},
        {static_cast<std::int64_t>(3 * kGB), 0, "3072M000"},  // was negative in 32 bits
        {static_cast<std::int64_t>(5 * kGB), 0, "5120M000"},
        {120, 1, "120 MB "},
        {filelist::summarySizeField(1047552), 2, "  0M1023"},
        {filelist::summarySizeField(5 * kGB), 2, "5120M000"},
        {filelist::summarySizeField(220 * kGB + 512 * 1024), 2, "225280M512"},
    };
    for (const auto& c : cases) EXPECT_EQ(filelist::FormatSizeText(c.value, c.mode), c.text) << c.value;
}

TEST(EntryTexts, DatesInLocalTimeWithTheNoTimeForm) {
    // In TZ strings the sign is reversed: JST-9 lies nine hours ahead of UTC. Time 3600 therefore
    // shows as 10:00, while 0 shows 00:00 and not 09:00, because it stands for no time.
    test::ScopedEnv tz("TZ", "JST-9");
    tzset();
    EXPECT_EQ(filelist::FormatDateText(0, 0), " 01/01'70 00:00");
    EXPECT_EQ(filelist::FormatDateText(-1, 0), "");
    EXPECT_EQ(filelist::FormatDateText(3600, 0), " 01/01'70 10:00");
    EXPECT_EQ(filelist::FormatDateText(4102444800, 0), " 01/01'00 09:00");  // 2100: past 2038
    EXPECT_EQ(filelist::FormatDateText(512, 1), "   512 MB");
    tzset();
}

}  // namespace

#include "platform/file_find.h"
#include "platform/file_ops.h"
#include "platform/host_path.h"
#include "platform/shown_name.h"
#include "file_services_fixture.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <string_view>
#include <vector>

using namespace platform;

namespace {

TEST(WildcardTest, MatchesAsWindowsDoes) {
    struct Case { const char* pattern; const char* name; bool match; } cases[] = {
        {"*.*", "readme", true},          // "*.*" also takes names without a dot
        {"*.*", "a.txt", true},
        {"*", ".profile", true},
        {"*.TXT", "a.txt", true},         // ASCII case is ignored
        {"A?C", "abc", true},
        {"a?c", "ac", false},
        {"*.txt", "a.txt.bak", false},
        {"*.t*", "a.txt", true},
        {"*ab", "aab", true},             // needs backtracking to the '*'
        {"*a*b", "xaxxbxb", true},
        {"a.*", "a", true},
        {"*.", "noext", true},
        {"*.", "a.b", false},
        {"?.txt", "\x95\x5C.txt", true},  // 表: one character, two bytes
        {"??.txt", "\x95\x5C.txt", false},
        {"\x83\x41", "\x83\x61", false},  // ア vs ヂ: trail bytes are not letters
        {"*\\", "\x95\x5C", false},       // the trail 0x5C is no backslash
    };
    for (const Case& c : cases)
        EXPECT_EQ(matchesWildcard(c.pattern, c.name), c.match) << c.pattern << " / " << c.name;
}

class FileFindTest : public test::DriveC {
protected:
    // Every entry a pattern finds, by name, in the framework's call order.
    std::vector<FindEntry> list(const std::string& pattern) {
        std::vector<FindEntry> out;
        FileFind find;
        bool more = find.FindFile(pattern);
        while (more) {
            more = find.FindNextFile();
            out.push_back(find.entry());
        }
        return out;
    }
    std::map<std::string, FindEntry> byName(const std::string& pattern) {
        std::map<std::string, FindEntry> out;
        for (FindEntry& e : list(pattern)) out[e.name] = e;
        return out;
    }
};

TEST_F(FileFindTest, EntriesCarryKindAttributesAndSixtyFourBitSizesAndTimes) {
    const std::string d = home / "d";
    mkdir(d.c_str(), 0755);
    mkdir((d + "/sub").c_str(), 0755);
    test::writeHostFile(d + "/hello.txt", "hello");
    test::writeHostFile(d + "/ro.txt", "");
    chmod((d + "/ro.txt").c_str(), 0444);
    test::writeHostFile(d + "/.hidden", "");
    symlink("sub", (d + "/dirlink").c_str());
    symlink("nowhere", (d + "/dangling").c_str());
    test::writeHostFile(d + "/big.bin", "");
    ASSERT_EQ(truncate((d + "/big.bin").c_str(), 5'000'000'000), 0);
    const std::int64_t year2100 = 4102444800;
    test::setHostTime(d + "/hello.txt", year2100);

    auto found = byName(sys("d\\*.*"));
    ASSERT_EQ(found.size(), 9u);
    EXPECT_EQ(found["hello.txt"].size, 5u);
    EXPECT_EQ(found["hello.txt"].attributes, FILE_ATTRIBUTE_ARCHIVE);
    EXPECT_EQ(found["hello.txt"].modified, year2100);
    std::tm local{};
    const std::time_t t = year2100;
    localtime_r(&t, &local);
    EXPECT_EQ(std::mktime(&found["hello.txt"].localModified), t);
    EXPECT_EQ(found["hello.txt"].localModified.tm_year, local.tm_year);
    EXPECT_EQ(found["ro.txt"].attributes, FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);
    EXPECT_EQ(found[".hidden"].attributes, FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN);
    EXPECT_EQ(found["sub"].attributes, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(found["dirlink"].attributes, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(found["dangling"].attributes & FILE_ATTRIBUTE_DIRECTORY, 0u);
    EXPECT_EQ(found["dangling"].size, 0u);
    EXPECT_EQ(found["big.bin"].size, 5'000'000'000u);
    EXPECT_EQ(found["."].attributes, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(found[".."].attributes, FILE_ATTRIBUTE_DIRECTORY);
}

TEST_F(FileFindTest, DotsComeFirstExceptAtADriveRoot) {
    mkdir((home / "sub").c_str(), 0755);
    std::vector<FindEntry> inSub = list(sys("sub\\*"));
    ASSERT_EQ(inSub.size(), 2u);
    EXPECT_EQ(inSub[0].name, ".");
    EXPECT_EQ(inSub[1].name, "..");
    for (const FindEntry& e : list(sys("*.*"))) EXPECT_TRUE(e.name != "." && e.name != "..");
    EXPECT_EQ(list(sys("*.*")).size(), 1u);

    // A pattern without a folder lists the working folder.
    char* before = getcwd(nullptr, 0);
    ASSERT_EQ(setCurrentDirectory("C:\\"), 0);
    EXPECT_EQ(list("*.*").size(), 1u);
    ASSERT_EQ(setCurrentDirectory("C:\\sub"), 0);
    EXPECT_EQ(list("*").size(), 2u);
    EXPECT_EQ(chdir(before), 0);
    free(before);
}

TEST_F(FileFindTest, PatternSelectsByNameAndPathJoinsTheFolder) {
    for (const char* n : {"a.txt", "B.TXT", "c.doc", "noext"}) test::writeHostFile(home / n, "");
    FileFind find;
    ASSERT_TRUE(find.FindFile("C:\\*.txt"));
    std::vector<std::string> paths;
    bool more = true;
    while (more) {
        more = find.FindNextFile();
        paths.push_back(find.GetFilePath());
    }
    std::sort(paths.begin(), paths.end());
    EXPECT_EQ(paths, (std::vector<std::string>{"C:\\B.TXT", "C:\\a.txt"}));
    EXPECT_EQ(byName(sys("*.")).count("noext"), 1u);
}

TEST_F(FileFindTest, EntriesComeInNameOrderWithLettersFolded) {
    // Created out of order; the host file system may keep any order.
    // Names beyond ASCII come after it, in code point order. Names alike
    // in their first eight letters are ordered by the rest; names that
    // differ only in case, capitals first.
    const std::vector<std::string> created = {"delta",     "\xE8\xA1\xA8", "Bravo",    "echo",       "alpha",
                                              "\xC3\xA9",   "Charlie",      "b",        "longnamez",  "Longname_b",
                                              "longname", "LONGNAME",     "longname_A"};
    for (const std::string& n : created) test::writeHostFile(home / n, "");
    std::vector<std::string> names;
    for (const FindEntry& e : list(sys("*"))) names.push_back(e.name);
    EXPECT_EQ(names, (std::vector<std::string>{"alpha", "b", "Bravo", "Charlie", "delta", "echo", "LONGNAME", "longname",
                                               "longname_A", "Longname_b", "longnamez", shownName("\xC3\xA9"),
                                               "\x95\x5C"}));  // é (no CP932 form), 表
}

TEST_F(FileFindTest, FailuresSayWhy) {
    struct Case { const char* pattern; int error; } cases[] = {
        {"C:\\missing\\*.*", 3},
        {"C:\\*.zzz", 2},
        {"X:\\*.*", 3},
        {"C:\\", 2},
    };
    for (const Case& c : cases) {
        FileFind find;
        EXPECT_FALSE(find.FindFile(c.pattern)) << c.pattern;
        EXPECT_EQ(find.error(), c.error) << c.pattern;
        EXPECT_FALSE(find.FindNextFile()) << c.pattern;
    }
}

// A name CP932 cannot hold and a neighbour that differs only in the
// unshowable character: every operation by the shown name reaches exactly
// the file that was shown.
TEST_F(FileFindTest, UnshowableNameIsFoundRenamedAndDeletedByItsShownName) {
    const std::string snowman = "caf\xC3\xA9\xE2\x98\x83.txt", umbrella = "caf\xC3\xA9\xE2\x98\x82.txt";
    test::writeHostFile(home / snowman, "snow");
    test::writeHostFile(home / umbrella, "rain");
    auto found = byName(sys("caf*"));
    ASSERT_EQ(found.size(), 2u);
    const std::string shown = shownName(snowman);
    ASSERT_EQ(found.count(shown), 1u);
    EXPECT_EQ(found[shown].size, 4u);

    ASSERT_EQ(moveFile(sys(shown), sys("renamed.txt")), 0);
    EXPECT_EQ(test::readHostFile(home / "renamed.txt"), "snow");
    EXPECT_FALSE(test::hostFileExists(home / snowman));
    EXPECT_EQ(test::readHostFile(home / umbrella), "rain");

    test::writeHostFile(home / snowman, "snow");
    EXPECT_EQ(deleteFile(sys(shown)), 0);
    EXPECT_FALSE(test::hostFileExists(home / snowman));
    EXPECT_EQ(test::readHostFile(home / umbrella), "rain");
    EXPECT_EQ(byName(sys("*.*")).size(), 2u);  // the neighbour and renamed.txt
}

// Each entry, the last one too, opens by its host name relative to the
// folder descriptor, whatever name it is shown by.
TEST_F(FileFindTest, EntriesOpenByHostNameRelativeToTheFolder) {
    const std::string d = home / "d";
    mkdir(d.c_str(), 0755);
    const std::map<std::string, std::string> files = {
        {"plain.txt", "plain"},
        {"\xE8\xA8\xAD\xE5\xAE\x9A.txt", "cp932"},  // 設定: shown in CP932
        {"caf\xC3\xA9.txt", "unshowable"},           // shown by a replacement form
        {"zz-last.txt", "last"},
    };
    for (const auto& [name, text] : files) test::writeHostFile(d + "/" + name, text);
    FileFind find;
    std::map<std::string, std::string> read;
    for (bool more = find.FindFile(sys("d\\*.txt")); more;) {
        more = find.FindNextFile();
        const FindEntry& e = find.entry();
        EXPECT_EQ(e.name, shownName(e.hostName));
        EXPECT_TRUE(S_ISREG(e.hostMode)) << e.hostName;
        const int fd = ::openat(find.folderDescriptor(), e.hostName.c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0) << e.hostName;
        char buf[32];
        const ssize_t n = ::read(fd, buf, sizeof buf);
        ::close(fd);
        read[e.hostName] = std::string(buf, n > 0 ? static_cast<std::size_t>(n) : 0);
    }
    EXPECT_EQ(read, files);
    find.Close();
    EXPECT_EQ(find.folderDescriptor(), -1);
}

// The local times of a folder's entries are worked out from the zone's
// offset where it holds; across a change of the offset, before 1970, on
// leap days and with leap seconds they must stay what localtime_r says.
// The entries come in name order, which is time order here, so that
// neighbours share days on both sides of each change.
TEST_F(FileFindTest, LocalTimesMatchTheZoneAcrossItsChanges) {
    const std::int64_t dstStart = 1711846800;  // 2024-03-31 01:00 UTC, CET to CEST
    const std::int64_t dstEnd = 1729990800;    // 2024-10-27 01:00 UTC, CEST to CET
    std::vector<std::int64_t> times;
    for (const std::int64_t change : {dstStart, dstEnd}) {
        const std::int64_t day = change - change % 86400;
        for (const std::int64_t t : {day - 86400, day - 43200, day - 1, day, day + 1800, change - 1, change,
                                     change + 1, day + 43200, day + 86399, day + 86400, day + 90000})
            times.push_back(t);
    }
    // 1960-06-30, 2000-02-29, 2024-02-29, 2100-03-01 and the leap second
    // at the end of 2016 (the right/ zones count it).
    for (const std::int64_t day : {-299980800LL, 951782400LL, 1709164800LL,
                                   4107542400LL, 1483142400LL})
        for (const std::int64_t t : {day, day + 60, day + 43200, day + 86399, day + 86400 + 26, day + 86400 + 27})
            times.push_back(t);
    std::sort(times.begin(), times.end());
    for (std::size_t i = 0; i < times.size(); ++i) {
        char name[32];
        std::snprintf(name, sizeof name, "t%03zu", i);
        test::writeHostFile(home / name, "");
        test::setHostTime(home / name, times[i]);
    }

    struct Zone { const char* tz; bool needsData; } zones[] = {
        {"CET-1CEST,M3.5.0,M10.5.0/3", false}, {"AEST-10AEDT,M10.1.0,M4.1.0/3", false},
        {"<+0545>-5:45", false}, {"UTC0", false}, {"right/UTC", true}, {"Europe/Berlin", true},
    };
    for (const auto& [zone, needsData] : zones) {
        if (needsData && access((std::string("/usr/share/zoneinfo/") + zone).c_str(), R_OK) != 0)
            continue;  // that zone's data is not installed
        test::ScopedEnv tz("TZ", zone);
        tzset();
        std::size_t seen = 0;
        for (const FindEntry& e : list(sys("t*"))) {
            const std::time_t t = e.modified;
            std::tm want{};
            ASSERT_TRUE(localtime_r(&t, &want));
            const std::tm& got = e.localModified;
            EXPECT_TRUE(got.tm_sec == want.tm_sec && got.tm_min == want.tm_min && got.tm_hour == want.tm_hour &&
                        got.tm_mday == want.tm_mday && got.tm_mon == want.tm_mon && got.tm_year == want.tm_year &&
                        got.tm_wday == want.tm_wday && got.tm_yday == want.tm_yday &&
                        got.tm_isdst == want.tm_isdst && got.tm_gmtoff == want.tm_gmtoff &&
                        std::string_view(got.tm_zone ? got.tm_zone : "") == (want.tm_zone ? want.tm_zone : ""))
                << zone << " at " << t << ": got " << std::asctime(&got) << " want " << std::asctime(&want);
            ++seen;
        }
        EXPECT_EQ(seen, times.size()) << zone;
    }
    tzset();
}

}  // namespace

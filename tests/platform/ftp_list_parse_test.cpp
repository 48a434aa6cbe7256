// The listing parser on recorded listings: each file's entries exactly, then
// every cut of each file parsed without a fault.

#include "platform/ftp_list_parse.h"
#include "support/test_paths.h"

#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace {

using platform::FtpEntry;

constexpr std::int64_t kNow = 1797656400;  // 2026-12-19 05:00 UTC
constexpr std::int64_t kDec19 = 1797653760;  // 2026-12-19 04:16 UTC
constexpr std::int64_t kFiveGb = 5368709120;

struct Row {
    std::string name;
    bool isDirectory;
    std::int64_t size;
    std::int64_t mtime;
    bool operator==(const Row&) const = default;
};

std::ostream& operator<<(std::ostream& out, const Row& r) {
    return out << '"' << r.name << "\" dir=" << r.isDirectory << " size=" << r.size << " mtime=" << r.mtime;
}

std::vector<Row> rowsOf(const std::vector<FtpEntry>& entries) {
    std::vector<Row> rows;
    for (const FtpEntry& e : entries) rows.push_back({e.name, e.isDirectory, e.size, e.mtime});
    return rows;
}

std::string recorded(const std::string& name) {
    return test::readHostFile(std::string(DUOPAN_TEST_DATA) + "/platform/ftp/" + name);
}

std::vector<FtpEntry> parse(const std::string& file, const std::string& text) {
    return file == "mlsd.txt" ? platform::parseMlsdListing(text) : platform::parseListListing(text, kNow);
}

struct Listing {
    std::string file;
    std::vector<Row> expected;
};

const std::vector<Listing> kListings = {
    {"mlsd.txt",
     {
         {"sub dir", true, 0, 1709211909},  // a folder's size is dropped
         {"日本語.txt", false, 1, 1709211909},
         {"big.bin", false, kFiveGb, kDec19},  // fact names in any case, fractional seconds
         {"a;b c.txt", false, 3, kDec19},      // ';' and ' ' in the name stay
         {"link", false, 0, kDec19},
         {"no-time.txt", false, 8, 0},
     }},
    {"list_unix.txt",
     {
         {"sub dir", true, 0, kDec19},
         {"big.bin", false, kFiveGb, 1709164800},  // a year column: midnight of that day
         {"日本語.txt", false, 1, 1767322800},       // year-less, earlier this year
         {"next-year-ahead.txt", false, 12, 1766224800},  // a day ahead of now: last year
         {"latest", false, 7, kDec19},  // a link loses its target
         {"pub", true, 0, kDec19},      // a link to "dir/" is a folder
         {"no group column", false, 345, 1577836800},
         {"Jan  1  2020 tricky", false, 77, kDec19},  // a date inside the name is name
         {"  two leading blanks", false, 9, kDec19},
         {"acl.sh", false, 3, kDec19},
     }},
    {"list_dos.txt",
     {
         {"sub dir", true, 0, kDec19},
         {"big.bin", false, kFiveGb, 1709211900},
         {"midnight.txt", false, 0, 1797638400},  // 12:00AM is 00:00
         {"noon comma.txt", false, 1234, 1797683400},  // 12:30PM is 12:30
         {"old.txt", false, 42, 930873540},  // two-digit year 99 is 1999
         {"four-digit-year.txt", false, 5, 1772665200},
     }},
};

TEST(FtpListParse, RecordedListingsGiveTheirEntriesAndSkipDotsAndJunk) {
    for (const Listing& l : kListings) {
        SCOPED_TRACE(l.file);
        std::string text = recorded(l.file);
        ASSERT_FALSE(text.empty());
        EXPECT_EQ(rowsOf(parse(l.file, text)), l.expected);
        // Servers differ in line ends: bare LF must read the same.
        std::string lf = text;
        lf.erase(std::remove(lf.begin(), lf.end(), '\r'), lf.end());
        EXPECT_EQ(rowsOf(parse(l.file, lf)), l.expected);
    }
}

TEST(FtpListParse, EveryCutOfAListingParsesWithoutOverreadOrBogusNames) {
    for (const Listing& l : kListings) {
        std::string text = recorded(l.file);
        for (std::size_t n = 0; n <= text.size(); ++n) {
            std::string cut = text.substr(0, n);  // its own buffer, so ASan sees an overread
            for (const FtpEntry& e : parse(l.file, cut)) {
                EXPECT_FALSE(e.name.empty() || e.name == "." || e.name == "..") << l.file << " cut at " << n;
                EXPECT_GE(e.size, 0);
            }
        }
    }
}

TEST(FtpListParse, MalformedNumbersAndDatesAreRefusedNotWrapped) {
    // A size past 2^63 and impossible dates must not become entries with
    // wrapped or invented values.
    const char* lines[] = {
        "-rw-r--r-- 1 u g 99999999999999999999 Dec 19 04:16 huge",
        "-rw-r--r-- 1 u g 5 Dec 32 04:16 day32",
        "-rw-r--r-- 1 u g 5 Dec 19 24:00 hour24",
        "13-19-26  04:16AM  5 month13",
        "12-19-26  13:16PM  5 pm13",
    };
    for (const char* line : lines) EXPECT_TRUE(platform::parseListListing(line, kNow).empty()) << line;
    // A broken modify fact loses only the time.
    auto e = platform::parseMlsdListing("type=file;size=5;modify=20261399999999; x\r\n");
    ASSERT_EQ(e.size(), 1u);
    EXPECT_EQ(rowsOf(e)[0], (Row{"x", false, 5, 0}));
}

}  // namespace

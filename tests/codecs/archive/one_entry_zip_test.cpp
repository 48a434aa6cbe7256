/*
 * Round-trips single-entry archives: a stored and a deflating writer build each one in memory, a
 * temporary file carries it to the external zip reader, and name, bytes, time and method are
 * compared with what went in. The same cases run through both writers, so they differ only in the
 * method expected. Names that do not fit an entry must come back as an error code in the result.
 */
#include "codecs/archive/one_entry_zip.h"

#include "codecs/archive/zip_directory.h"
#include "codecs/archive/zip_error.h"
#include "platform/clock.h"
#include "zip_fixture.h"

namespace {

using namespace codecs::archive;

// Takes local wall-clock time; the zero between month and day is the weekday slot and the last
// zero the milliseconds. The result is dereferenced unchecked, so pass only real dates.
std::int64_t local(int year, int month, int day, int hour, int minute, int second) {
    platform::SYSTEMTIME t{static_cast<WORD>(year), static_cast<WORD>(month), 0, static_cast<WORD>(day),
                           static_cast<WORD>(hour), static_cast<WORD>(minute), static_cast<WORD>(second), 0};
    return *platform::timeOfLocal(t);
}

// zipfile reads what both writers make: the name, every byte (its CRC-32
// checked) and the time; the deflating one deflates whatever shrinks.
TEST(OneEntryZip, ZipfileReadsTheArchiveBack) {
    test::TempDir dir;
    std::string binary;
    // Since 13 is odd, the bytes run through all 256 values and then repeat, so this binary still
    // deflates to under half its size.
    for (int i = 0; i < 70000; ++i) binary += static_cast<char>(i * 13);
    std::string text;
    while (text.size() < 50000) text += "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x95\xb6\x8f\xcd\r\n";  // 日本語の文章
    struct Case {
        std::string name;
        std::string data;
        bool shrinks;
    } cases[] = {
        {"a.txt", "abc", false},         {"empty.bin", "", false}, {"dir/b.bin", binary, true},
        {"\x95\\.txt", "CP932 name", false}, {"text.txt", text, true},
    };
    for (const bool deflating : {false, true}) {
        for (const Case& c : cases) {
            const auto write = deflating ? writeDeflatedZip : writeStoredZip;
            // ZIP times count in steps of two seconds, so second 11 is stored as 5 steps and reads
            // back as 10 below.
            const ZipArchive zip = write(c.name, c.data, local(2024, 5, 6, 7, 8, 11));
            ASSERT_EQ(zip.error, "");
            test::writeHostFile(dir / "w.zip", zip.bytes);
            const auto members = test::readOracleZip(dir / "w.zip");
            ASSERT_TRUE(members) << c.name;
            ASSERT_EQ(members->size(), 1u);
            EXPECT_EQ((*members)[0], (test::OracleMember{c.name, c.data, "2024-5-6-7-8-10"})) << c.name;
            const auto info = test::readOracleZipInfo(dir / "w.zip");
            ASSERT_TRUE(info);
            EXPECT_EQ((*info)[0].method, deflating && c.shrinks ? kMethodDeflated : kMethodStored) << c.name;
            if (deflating && c.shrinks) {
                EXPECT_LT(zip.bytes.size(), c.data.size() / 2) << c.name;
            }
        }
    }
}

TEST(OneEntryZip, EntriesThatCannotBeStoredAreRefused) {
    for (const auto write : {writeStoredZip, writeDeflatedZip}) {
        EXPECT_EQ(write("", "x", 0).error, kErrArchiveNotMade);
        // The name length is a 16-bit field: 0x10000 is one too many, while 0xFFFF on the next
        // line just fits.
        EXPECT_EQ(write(std::string(0x10000, 'n'), "x", 0).error, kErrArchiveNotMade);
        EXPECT_EQ(write(std::string(0xFFFF, 'n'), "x", 0).error, "");
    }
}

}  // namespace

/*
 * Checks the one-entry archive that writeStoredZip returns in memory. Each archive goes to a host
 * file, the zipfile oracle reads it back, and name, bytes and time are compared together. Names
 * that are empty or too long must come back as an error.
 */
#include "codecs/archive/zip_store_writer.h"

#include "codecs/archive/zip_directory.h"
#include "codecs/archive/zip_error.h"
#include "platform/clock.h"
#include "zip_fixture.h"

namespace {

using namespace codecs::archive;

std::int64_t local(int year, int month, int day, int hour, int minute, int second) {
    platform::SYSTEMTIME t{static_cast<WORD>(year), static_cast<WORD>(month), 0, static_cast<WORD>(day),
                           static_cast<WORD>(hour), static_cast<WORD>(minute), static_cast<WORD>(second), 0};
    return *platform::timeOfLocal(t);
}

// zipfile reads what the writer makes: the name, every byte (its CRC-32
// checked) and the time.
TEST(ZipStoreWriter, ZipfileReadsTheArchiveBack) {
    test::TempDir dir;
    std::string binary;
    // 13 is odd, so every byte value occurs within each 256 steps.
    for (int i = 0; i < 70000; ++i) binary += static_cast<char>(i * 13);
    // In the last name the backslash is the second byte of a two-byte CP932 character, so it must
    // not become a slash.
    struct Case { std::string name; std::string data; } cases[] = {
        {"a.txt", "abc"}, {"empty.bin", ""}, {"dir/b.bin", binary}, {"\x95\\.txt", "CP932 name"},
    };
    for (const Case& c : cases) {
        const ZipArchive zip = writeStoredZip(c.name, c.data, local(2024, 5, 6, 7, 8, 11));
        ASSERT_EQ(zip.error, "");
        test::writeHostFile(dir / "w.zip", zip.bytes);
        const auto members = test::readOracleZip(dir / "w.zip");
        ASSERT_TRUE(members) << c.name;
        ASSERT_EQ(members->size(), 1u);
        EXPECT_EQ((*members)[0], (test::OracleMember{c.name, c.data, "2024-5-6-7-8-10"})) << c.name;
    }
}

TEST(ZipStoreWriter, EntriesThatCannotBeStoredAreRefused) {
    EXPECT_EQ(writeStoredZip("", "x", 0).error, kErrArchiveNotMade);
    // 0x10000 is one more than the 16-bit name length field can hold; 0xFFFF still fits.
    EXPECT_EQ(writeStoredZip(std::string(0x10000, 'n'), "x", 0).error, kErrArchiveNotMade);
    EXPECT_EQ(writeStoredZip(std::string(0xFFFF, 'n'), "x", 0).error, "");
}

}  // namespace

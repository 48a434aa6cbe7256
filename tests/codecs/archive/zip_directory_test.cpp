/*
 * Checks how the archive's directory is parsed, from bytes in memory and from a file on disk.
 * Sound archives come from the external zip tool, the project's own stored writer and a zip64
 * builder, and their members are compared field by field. Damaged ones are made by patching or
 * cutting the bytes of a sound archive, and must give a specific code with no members. A last
 * sweep damages each byte in turn and asks only for bounded output.
 */
#include "codecs/archive/zip_directory.h"

#include "codecs/archive/crc32.h"
#include "codecs/archive/zip_error.h"
#include "codecs/archive/one_entry_zip.h"
#include "codecs/archive/zip_time.h"
#include "platform/host_path.h"
#include "zip_fixture.h"

namespace {

using namespace codecs::archive;
using test::Kind;

class ZipDirectoryTest : public ::testing::Test {
protected:
    test::TempDir dir;
};

TEST_F(ZipDirectoryTest, MembersOfAZipfileArchive) {
    const std::string archive = test::oracleZip(dir, {
        {Kind::stored, "a.txt", "abc"},
        {Kind::folder, "sub/", ""},
        {Kind::deflated, "sub/big.txt", std::string(5000, 'b')},
        {Kind::stored, "../x", "x"},
        {Kind::stored, "表.txt", "utf-8 name"},
    });
    const ZipDirectory d = readZipDirectory(archive);
    ASSERT_EQ(d.error, "");
    // An assertion rather than an expectation, because the loop below uses the member index on the
    // five-element table of expected values.
    ASSERT_EQ(d.members.size(), 5u);
    struct Expected { std::string name; bool folder; std::uint16_t method; std::uint64_t size; } expected[] = {
        {"a.txt", false, kMethodStored, 3},
        {"sub/", true, kMethodStored, 0},
        {"sub/big.txt", false, kMethodDeflated, 5000},
        {"../x", false, kMethodStored, 1},            // names come back as stored
        {"\x95\\.txt", false, kMethodStored, 10},     // a UTF-8 name in CP932
    };
    for (std::size_t i = 0; i < d.members.size(); ++i) {
        const ZipMember& m = d.members[i];
        EXPECT_EQ(m.name, expected[i].name) << i;
        EXPECT_EQ(m.isFolder, expected[i].folder) << i;
        EXPECT_EQ(m.method, expected[i].method) << i;
        EXPECT_EQ(m.size, expected[i].size) << i;
        // Converting to seconds and back must give the same DOS value, so no precision or time
        // zone shift is lost on the way.
        EXPECT_EQ(m.dosTime, dosTimeOf(dosTimeToSeconds(m.dosTime))) << i;
        EXPECT_NE(dosTimeToSeconds(m.dosTime), 0) << i;
    }
    EXPECT_EQ(d.members[0].crc, crc32("abc"));
    // 5000 equal bytes deflate to a few dozen at most, so a value near 5000 would mean that the
    // two size fields were mixed up.
    EXPECT_LT(d.members[2].compressedSize, 100u);
    // Entries are laid out in the order they were added, so a later member has the larger offset.
    EXPECT_GT(d.members[2].localHeaderOffset, d.members[1].localHeaderOffset);
}

TEST_F(ZipDirectoryTest, FileReaderGivesTheSameMembersAndReportsAMissingFile) {
    const std::string archive = test::oracleZip(dir, {{Kind::stored, "a.txt", "abc"}, {Kind::folder, "d/", ""}});
    // Building the archive also leaves it in the folder as oracle.zip, which is the file read
    // here; the returned bytes are not needed.
    const ZipDirectory fromFile = readZipDirectoryFile(platform::toSystemPath(dir / "oracle.zip"));
    ASSERT_EQ(fromFile.error, "");
    ASSERT_EQ(fromFile.members.size(), 2u);
    EXPECT_EQ(fromFile.members[1].name, "d/");
    EXPECT_EQ(readZipDirectoryFile(platform::toSystemPath(dir / "missing.zip")).error, kErrOpen);
}

TEST_F(ZipDirectoryTest, EndRecordIsFoundBehindACommentAndTrailingBytes) {
    const ZipArchive zip = writeStoredZip("a.txt", "abc", 0);
    ASSERT_EQ(zip.error, "");
    // The comment length of the end record (its last two bytes) says 5.
    std::string commented = zip.bytes;
    // The length is little-endian, so the low byte comes first and 5 stands for the five letters
    // of "hello".
    commented[commented.size() - 2] = 5;
    commented += "hello";
    // Three endings: a comment of exactly the declared length, 1000 bytes that a declared length
    // of 0 does not cover, and a stray end signature after the comment. That last signature has
    // only 4 bytes where a whole end record needs 22, so it must be passed over in favour of the
    // real one before it.
    for (const std::string& archive : {commented, zip.bytes + std::string(1000, 'z'), commented + "PK\x05\x06"}) {
        const ZipDirectory d = readZipDirectory(archive);
        EXPECT_EQ(d.error, "");
        ASSERT_EQ(d.members.size(), 1u);
        EXPECT_EQ(d.members[0].name, "a.txt");
    }
}

TEST_F(ZipDirectoryTest, Zip64RecordsGiveTheSizesAndOffset) {
    const std::string data = "sixty-four";
    const ZipDirectory d = readZipDirectory(test::zip64Archive(data, crc32(data)));
    ASSERT_EQ(d.error, "");
    ASSERT_EQ(d.members.size(), 1u);
    // Both sizes are 10, the length of "sixty-four", as the data are held uncompressed.
    EXPECT_EQ(d.members[0].size, data.size());
    EXPECT_EQ(d.members[0].compressedSize, data.size());
    // The only entry starts the archive, hence offset 0.
    EXPECT_EQ(d.members[0].localHeaderOffset, 0u);
}

TEST_F(ZipDirectoryTest, BrokenArchivesGiveTheirCode) {
    const std::string good = writeStoredZip("a.txt", "abc", 0).bytes;
    // Local header of 30 bytes, name "a.txt" of 5 and data "abc" of 3: the central directory
    // starts at byte 38. Changing the name or data above means changing this sum.
    const std::size_t directory = 30 + 5 + 3;
    std::string badSignature = good;
    badSignature[directory] = 'X';
    std::string countTooHigh = good;
    // The end record is the last 22 bytes, so 12 from the end is its offset 10, the low byte of
    // the total count. The directory still holds one entry, and looking for a second runs out of
    // data.
    countTooHigh[good.size() - 12] = 2;  // entries in all
    std::string nameTooLong = good;
    // Offset 28 of a central header is the name length; 100 instead of 5 reaches past the end of
    // this small archive.
    nameTooLong[directory + 28] = 100;
    struct Case { std::string archive; const char* code; } cases[] = {
        {"", kErrNoDirectory},
        {"PK\x05\x06", kErrNoDirectory},
        {std::string(100, 'x'), kErrNoDirectory},
        {good.substr(directory), kErrTruncated},  // the directory's offset lies beyond its start
        {badSignature, kErrSignature},
        {countTooHigh, kErrTruncated},
        {nameTooLong, kErrNameRange},
    };
    for (const Case& c : cases) {
        const ZipDirectory d = readZipDirectory(c.archive);
        EXPECT_EQ(d.error, c.code) << testing::PrintToString(c.archive);
        // An error never comes with a partial list, even when earlier entries were readable.
        EXPECT_TRUE(d.members.empty());
    }
}

// Every byte of a small archive flipped, zeroed or cut: the reader gives a
// code or members, and never reads outside the bytes (the sanitizers watch).
TEST_F(ZipDirectoryTest, CorruptionSweep) {
    const std::string archive = test::oracleZip(dir, {
        {Kind::stored, "a.txt", "abc"},
        {Kind::folder, "sub/", ""},
        {Kind::deflated, "sub/b.txt", "bbbbbbbbbbbb"},
    });
    const std::string data = "zip64";
    for (const std::string& base : {archive, test::zip64Archive(data, crc32(data))}) {
        for (std::size_t i = 0; i < base.size(); ++i) {
            std::string flipped = base, zeroed = base;
            flipped[i] = static_cast<char>(flipped[i] ^ 0xFF);
            zeroed[i] = 0;
            // At i = 0 the first cut is the empty string and the second the whole, undamaged
            // archive.
            for (const std::string& broken : {flipped, zeroed, base.substr(0, i), base.substr(i)}) {
                const ZipDirectory d = readZipDirectory(broken);
                std::size_t names = 0;
                for (const ZipMember& m : d.members) names += m.name.size();
                // No code is expected, since some damage leaves the directory readable. Names are
                // taken from the archive's bytes, so together they must not outgrow it.
                EXPECT_LE(names, broken.size());
            }
        }
    }
}

}  // namespace

#include "codecs/archive/zip_extract.h"

#include "codecs/archive/crc32.h"
#include "codecs/archive/zip_directory.h"
#include "codecs/archive/zip_error.h"
#include "codecs/archive/zip_store_writer.h"
#include "codecs/archive/zip_time.h"
#include "platform/file_ops.h"
#include "platform/host_path.h"
#include "zip_fixture.h"

#include <algorithm>
#include <filesystem>

namespace {

using namespace codecs::archive;
using test::Kind;

// The target folder "out" sits in a folder of its own, so that anything
// written beside or above it shows.
class ZipExtractTest : public ::testing::Test {
protected:
    test::TempDir root;
    const std::string target = platform::toSystemPath(root / "out");

    // Every file below the root, as paths relative to it.
    std::vector<std::string> filesBelowRoot() const {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::recursive_directory_iterator(root.path())) {
            if (e.is_regular_file() && e.path().filename() != "oracle.zip")
                out.push_back(std::filesystem::relative(e.path(), root.path()).string());
        }
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST_F(ZipExtractTest, StoredEntriesAndFoldersLandBelowTheTarget) {
    const std::string archive = test::oracleZip(root, {
        {Kind::stored, "a.txt", "abc"},
        {Kind::folder, "empty/", ""},
        {Kind::stored, "d1\\d2/b.txt", "nested"},
        {Kind::stored, "z.bin", ""},
    });
    const ZipExtraction x = extractZip(archive, target);
    EXPECT_EQ(x.error, "");
    EXPECT_TRUE(x.refused.empty());
    EXPECT_EQ(x.written,
              (std::vector<std::string>{target + "\\a.txt", target + "\\d1\\d2\\b.txt", target + "\\z.bin"}));
    EXPECT_EQ(filesBelowRoot(), (std::vector<std::string>{"out/a.txt", "out/d1/d2/b.txt", "out/z.bin"}));
    EXPECT_EQ(test::readHostFile(root / "out/d1/d2/b.txt"), "nested");
    EXPECT_TRUE(std::filesystem::is_directory(root / "out/empty"));
    std::int64_t mtime = 0;
    platform::getModificationTime(target + "\\a.txt", mtime);
    EXPECT_EQ(dosTimeOf(mtime), readZipDirectory(archive).members[0].dosTime);

    // Plain copies of secret files are kept from other users.
    ASSERT_EQ(extractZip(archive, target, 0600).error, "");
    EXPECT_EQ(std::filesystem::status(root / "out/a.txt").permissions() & std::filesystem::perms::all,
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(ZipExtractTest, Zip64EntryTakesItsSizeFromTheExtraField) {
    const std::string data = "sixty-four";
    const ZipExtraction x = extractZip(test::zip64Archive(data, crc32(data)), target);
    EXPECT_EQ(x.error, "");
    EXPECT_EQ(test::readHostFile(root / "out/big.bin"), data);
}

TEST_F(ZipExtractTest, HostileNamesAreRefusedAndNothingLandsOutsideTheTarget) {
    const std::string archive = test::oracleZip(root, {
        {Kind::stored, "../x", "1"},
        {Kind::stored, "/etc/x", "2"},
        {Kind::stored, "a\\..\\..\\b", "3"},
        {Kind::stored, "ok/../../c", "4"},
        {Kind::folder, "../up/", ""},
        {Kind::stored, "fine.txt", "5"},
    });
    const ZipExtraction x = extractZip(archive, target);
    EXPECT_EQ(x.error, "");
    EXPECT_EQ(x.refused, (std::vector<std::string>{"../x", "/etc/x", "a\\..\\..\\b", "ok/../../c", "../up/"}));
    EXPECT_EQ(filesBelowRoot(), (std::vector<std::string>{"out/fine.txt"}));
    EXPECT_FALSE(std::filesystem::exists(root / "up"));
}

// Without inflate a deflated entry stops the extraction with the codec's
// code; the entries before it stay written.
TEST_F(ZipExtractTest, DeflatedEntryAnswersTheMethodCode) {
    const std::string archive = test::oracleZip(root, {
        {Kind::stored, "first.txt", "1"},
        {Kind::deflated, "packed.txt", std::string(400, 'p')},
        {Kind::stored, "last.txt", "3"},
    });
    const ZipExtraction x = extractZip(archive, target);
    EXPECT_EQ(x.error, kErrMethod);
    EXPECT_EQ(filesBelowRoot(), (std::vector<std::string>{"out/first.txt"}));
}

TEST_F(ZipExtractTest, DamagedEntriesGiveTheirCode) {
    const std::string good = writeStoredZip("a.txt", "abc", 0).bytes;
    std::string badData = good;
    badData[30 + 5] = 'X';
    std::string badLocal = good;
    badLocal[0] = 'X';
    // The central header's size (at 38 + 24) reaching into the directory,
    // and past the archive's end.
    std::string wrongSize = good;
    wrongSize[38 + 24] = 10;
    std::string pastTheEnd = good;
    pastTheEnd[38 + 24] = 100;
    struct Case { std::string archive; const char* code; } cases[] = {
        {badData, kErrCrc},
        {badLocal, kErrSignature},
        {wrongSize, kErrCrc},
        {pastTheEnd, kErrTruncated},
        {good.substr(0, good.size() - 1), kErrNoDirectory},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(extractZip(c.archive, target).error, c.code) << testing::PrintToString(c.archive);
        EXPECT_EQ(filesBelowRoot(), std::vector<std::string>{});
    }
}

TEST_F(ZipExtractTest, TargetThatCannotBeMadeGivesTheOutputCode) {
    const std::string good = writeStoredZip("a.txt", "abc", 0).bytes;
    test::writeHostFile(root / "file", "");
    EXPECT_EQ(extractZip(good, platform::toSystemPath(root / "file")).error, kErrOutput);
    EXPECT_EQ(extractZip(good, platform::toSystemPath(root / "no/such")).error, kErrOutput);
    // An entry whose folder part is an existing file.
    const std::string clash = test::oracleZip(root, {{Kind::stored, "a", "1"}, {Kind::stored, "a/b", "2"}});
    EXPECT_EQ(extractZip(clash, target).error, kErrOutput);
}

// Every byte of a small archive flipped, zeroed or cut: the extraction
// gives a code or writes files, and only below the target.
TEST_F(ZipExtractTest, CorruptionSweepWritesOnlyBelowTheTarget) {
    const std::string base = test::oracleZip(root, {{Kind::folder, "d/", ""}, {Kind::stored, "d/a.txt", "abc"}});
    std::filesystem::remove(root / "oracle.zip");
    for (std::size_t i = 0; i < base.size(); ++i) {
        std::string flipped = base, zeroed = base;
        flipped[i] = static_cast<char>(flipped[i] ^ 0xFF);
        zeroed[i] = 0;
        for (const std::string& broken : {flipped, zeroed, base.substr(0, i)}) {
            extractZip(broken, target);
            for (const std::string& file : filesBelowRoot()) {
                EXPECT_EQ(file.compare(0, 4, "out/"), 0) << file << " " << i;
            }
        }
    }
}

}  // namespace

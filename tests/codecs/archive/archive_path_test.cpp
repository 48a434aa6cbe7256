/*
 * Checks how archive code takes paths apart and turns folders on disk into ZIP entry records. The
 * first tests work on strings alone, where a byte that looks like a slash or backslash may be the
 * second half of a two-byte character. The others build a small tree in a temporary folder and
 * address it by its system path. There folderPathOf supplies the path that ensureFolderPath
 * creates and listFolderNames scans, while addZipEntries appends its finds to a list the caller
 * keeps.
 */
#include "codecs/archive/archive_path.h"

#include "platform/file_ops.h"
#include "platform/host_path.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace codecs::archive;

TEST(ArchivePath, FolderPartEndsAtTheLastSlashThatIsNoTrailByte) {
    struct Case { std::string name, folder; } cases[] = {
        {"a/b/c.txt", "a/b"}, {"c.txt", ""}, {"dir/", "dir"},
        {"d/\x95/", "d"},  // the byte after a lead byte is part of its character
        {"\xE0/x", ""},    // 0xE0 leads; 0xF0 (not among the lead bytes here) does not:
        {"\xF0/x", "\xF0"},
    };
    // PrintToString escapes the bytes that are not printable, so a failing name stays readable in
    // the message.
    for (const Case& c : cases) EXPECT_EQ(zipNameFolder(c.name), c.folder) << testing::PrintToString(c.name);
}

// A path that is not empty ends in exactly one "/": it is added to "a\\b" but not doubled on
// "a/b/". The empty path stays empty, as a lone "/" would mean the root.
TEST(ArchivePath, FolderPathTurnsBackslashesButKeepsTrailBytes) {
    EXPECT_EQ(folderPathOf("").path, "");
    EXPECT_EQ(folderPathOf("a\\b").path, "a/b/");
    EXPECT_EQ(folderPathOf("a/b/").path, "a/b/");
    // 表 is 0x95 0x5C: its trail byte stays, and a "/" follows it.
    EXPECT_EQ(folderPathOf("a\\\x95\x5c").path, "a/\x95\x5c/");
}

class ArchivePathTree : public ::testing::Test {
protected:
    test::TempDir dir;
    // Initialised from dir, so dir must stay declared above it: members are set up in the order of
    // their declaration.
    const std::string root = platform::toSystemPath(dir.path());
};

TEST_F(ArchivePathTree, FolderChainIsMadeParentsFirst) {
    const FolderPath chain = folderPathOf(root + "\\x\\y\\z");
    EXPECT_FALSE(chain.isFolder);
    EXPECT_TRUE(ensureFolderPath(chain));
    EXPECT_TRUE(std::filesystem::is_directory(dir / "x/y/z"));
    // The flag in chain was taken before the folders existed, and chain is const, so the new state
    // is seen only through a fresh folderPathOf.
    EXPECT_TRUE(folderPathOf(root + "\\x\\y\\z").isFolder);
    // A plain file stands where a parent folder is needed, so the chain cannot be made and the
    // call must report failure.
    test::writeHostFile(dir / "file", "");
    EXPECT_FALSE(ensureFolderPath(folderPathOf(root + "\\file\\sub")));
}

// The size field also tells the kind of path: 0 or more is a file's length, -2 a folder and -1 a
// path that does not exist.
TEST_F(ArchivePathTree, PathInfoTellsFilesFoldersAndMissingPaths) {
    test::writeHostFile(dir / "f.txt", "12345");
    platform::setModificationTime(root + "\\f.txt", 1700000000);
    const PathInfo file = pathInfoOf(root + "\\f.txt");
    EXPECT_EQ(file.size, 5);
    const std::time_t t = 1700000000;
    // The expected fields come from localtime_r, so the test holds in every time zone. tm counts
    // years from 1900 and months from 0: in UTC this time has tm_year 123 and tm_mon 10, which is
    // November 2023.
    std::tm local{};
    localtime_r(&t, &local);
    EXPECT_EQ(std::vector<int>({file.year, file.month, file.day, file.hour, file.minute, file.second}),
              std::vector<int>({local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                                local.tm_sec}));
    EXPECT_EQ(pathInfoOf(root).size, -2);
    EXPECT_EQ(pathInfoOf(root + "\\missing").size, -1);
}

std::vector<std::string> namesOf(const std::vector<ZipEntryInfo>& entries) {
    std::vector<std::string> names;
    for (const ZipEntryInfo& e : entries) names.push_back(e.name);
    return names;
}

// "top/only" gets no record of its own because the folder inside it already implies it, while
// "empty" would be lost without one and is marked by its closing "/". The missing path adds
// nothing.
TEST_F(ArchivePathTree, ListingGivesFilesAndEmptyFoldersOnly) {
    std::filesystem::create_directories(dir / "top/only/empty");
    test::writeHostFile(dir / "top/b.txt", "b");
    std::vector<ZipEntryInfo> entries;
    addZipEntries(root + "\\top", entries);
    addZipEntries(root + "\\top\\b.txt", entries);  // a file given with backslashes keeps them
    addZipEntries(root + "\\missing", entries);
    // Names found below a folder are "/" separated all the way.
    const std::string slashed = folderPathOf(root).path;
    EXPECT_EQ(namesOf(entries), (std::vector<std::string>{slashed + "top/b.txt", slashed + "top/only/empty/",
                                                          root + "\\top\\b.txt"}));
    EXPECT_EQ(entries[0].size, 1);
    EXPECT_EQ(entries[1].size, -2);
}

TEST_F(ArchivePathTree, ThousandFilesGiveThousandRecordsInScanOrder) {
    std::filesystem::create_directories(dir / "many");
    for (int i = 0; i < 1000; ++i) test::writeHostFile(dir / ("many/f" + std::to_string(i)), "");
    // The names are compared in the order the folder scan gives them, which need not be sorted or
    // follow the order of creation.
    const std::vector<std::string> names = listFolderNames(folderPathOf(root + "\\many"));
    std::vector<ZipEntryInfo> entries;
    addZipEntries(root + "\\many", entries);
    ASSERT_EQ(entries.size(), 1000u);
    const std::string slashed = folderPathOf(root + "\\many").path;
    for (std::size_t i = 0; i < names.size(); ++i) EXPECT_EQ(entries[i].name, slashed + names[i]);
}

}  // namespace

#include "platform/file_find.h"
#include "platform/file_ops.h"
#include "file_services_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using namespace platform;

namespace {

using FileOpsTest = test::DriveC;

TEST_F(FileOpsTest, RenameOrMoveNeverReplacesAnExistingTarget) {
    test::writeHostFile(home / "a.txt", "A");
    test::writeHostFile(home / "b.txt", "B");
    mkdir((home / "dir1").c_str(), 0755);
    mkdir((home / "dir2").c_str(), 0755);
    struct Case { const char* from; const char* to; int error; } cases[] = {
        {"a.txt", "b.txt", kErrorFileExists},
        {"a.txt", "dir1", kErrorFileExists},
        {"dir1", "dir2", kErrorAlreadyExists},
        {"dir1", "b.txt", kErrorAlreadyExists},
    };
    for (const Case& c : cases) EXPECT_EQ(moveFile(sys(c.from), sys(c.to)), c.error) << c.from << " -> " << c.to;
    EXPECT_EQ(test::readHostFile(home / "a.txt"), "A");
    EXPECT_EQ(test::readHostFile(home / "b.txt"), "B");
    EXPECT_EQ(test::hostNames(home.path()), (std::vector<std::string>{"a.txt", "b.txt", "dir1", "dir2"}));

    EXPECT_EQ(moveFile(sys("a.txt"), sys("dir1\\a.txt")), 0);
    EXPECT_EQ(test::readHostFile(home / "dir1/a.txt"), "A");
    EXPECT_EQ(moveFile(sys("missing"), sys("c.txt")), kErrorFileNotFound);
}

// G: on a tmpfs folder, C: on disk: a move between them cannot be a rename.
TEST_F(FileOpsTest, MoveAcrossFileSystemsCopiesThenRemovesAndKeepsTimes) {
    test::ScopedEnv tmp("TMPDIR", "/dev/shm");
    test::TempDir shm;
    if (test::hostStat(shm.path()).st_dev == test::hostStat(home.path()).st_dev)
        GTEST_SKIP() << "/dev/shm is on the same file system as " << home.path();
    test::writeHostFile(prog / "drives.txt", "G:=" + shm.path() + "\n");
    reloadDrives();

    test::writeHostFile(shm / "f.txt", "file");
    test::setHostTime(shm / "f.txt", 1'000'000'000);
    mkdir((shm / "tree").c_str(), 0750);
    mkdir((shm / "tree/sub").c_str(), 0755);
    test::writeHostFile(shm / "tree/sub/g.txt", "deep");
    test::setHostTime(shm / "tree/sub/g.txt", 1'100'000'000);
    test::setHostTime(shm / "tree/sub", 1'200'000'000);
    test::setHostTime(shm / "tree", 1'300'000'000);

    ASSERT_EQ(moveFile("G:\\f.txt", sys("f.txt")), 0);
    EXPECT_EQ(test::readHostFile(home / "f.txt"), "file");
    EXPECT_EQ(test::hostStat(home / "f.txt").st_mtim.tv_sec, 1'000'000'000);
    EXPECT_FALSE(test::hostFileExists(shm / "f.txt"));

    ASSERT_EQ(moveFile("G:\\tree", sys("tree")), 0);
    EXPECT_EQ(test::readHostFile(home / "tree/sub/g.txt"), "deep");
    EXPECT_EQ(test::hostStat(home / "tree/sub/g.txt").st_mtim.tv_sec, 1'100'000'000);
    EXPECT_EQ(test::hostStat(home / "tree/sub").st_mtim.tv_sec, 1'200'000'000);
    EXPECT_EQ(test::hostStat(home / "tree").st_mtim.tv_sec, 1'300'000'000);
    EXPECT_EQ(test::hostStat(home / "tree").st_mode & 0777, 0750u);
    EXPECT_FALSE(test::hostFileExists(shm / "tree"));

    test::writeHostFile(shm / "f.txt", "other");
    EXPECT_EQ(moveFile("G:\\f.txt", sys("f.txt")), kErrorFileExists);
    EXPECT_EQ(test::readHostFile(shm / "f.txt"), "other");
    EXPECT_EQ(test::readHostFile(home / "f.txt"), "file");
}

TEST_F(FileOpsTest, CopyKeepsTimeAndModeAndHonoursFailIfExists) {
    test::writeHostFile(home / "src.txt", "source");
    chmod((home / "src.txt").c_str(), 0640);
    test::setHostTime(home / "src.txt", 4102444800);  // after 2038
    ASSERT_EQ(copyFile(sys("src.txt"), sys("dst.txt"), true), 0);
    struct stat st = test::hostStat(home / "dst.txt");
    EXPECT_EQ(st.st_mode & 0777, 0640u);
    EXPECT_EQ(st.st_mtim.tv_sec, 4102444800);
    EXPECT_EQ(test::readHostFile(home / "dst.txt"), "source");

    test::writeHostFile(home / "dst.txt", "changed");
    EXPECT_EQ(copyFile(sys("src.txt"), sys("dst.txt"), true), kErrorFileExists);
    EXPECT_EQ(test::readHostFile(home / "dst.txt"), "changed");
    EXPECT_EQ(copyFile(sys("src.txt"), sys("dst.txt"), false), 0);
    EXPECT_EQ(test::readHostFile(home / "dst.txt"), "source");

    mkdir((home / "dir").c_str(), 0755);
    EXPECT_EQ(copyFile(sys("dir"), sys("dir2"), true), kErrorAccessDenied);
    ASSERT_EQ(mkfifo((home / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(copyFile(sys("pipe"), sys("pipe2"), true), kErrorAccessDenied) << "and does not wait for a writer";
    EXPECT_EQ(copyFile(sys("src.txt"), sys("missing\\x.txt"), true), kErrorPathNotFound);
    EXPECT_EQ(test::hostNames(home.path()), (std::vector<std::string>{"dir", "dst.txt", "pipe", "src.txt"}));
}

TEST_F(FileOpsTest, CreateAndRemoveReportWindowsCodes) {
    mkdir((home / "full").c_str(), 0755);
    test::writeHostFile(home / "full/x", "");
    struct Case { const char* what; std::function<int()> op; int error; } cases[] = {
        {"new file", [&] { return createNewFile(sys("n.txt")); }, 0},
        {"new file again", [&] { return createNewFile(sys("n.txt")); }, kErrorFileExists},
        {"folder", [&] { return createFolder(sys("f")); }, 0},
        {"folder again", [&] { return createFolder(sys("f")); }, kErrorAlreadyExists},
        {"folder in missing", [&] { return createFolder(sys("no\\f")); }, kErrorPathNotFound},
        {"remove full folder", [&] { return removeFolder(sys("full")); }, kErrorDirNotEmpty},
        {"remove empty folder", [&] { return removeFolder(sys("f")); }, 0},
        {"delete a folder as file", [&] { return deleteFile(sys("full")); }, kErrorAccessDenied},
        {"delete file", [&] { return deleteFile(sys("n.txt")); }, 0},
        {"delete missing", [&] { return deleteFile(sys("n.txt")); }, kErrorFileNotFound},
        {"pseudo-drive", [&] { return createNewFile("X:\\a.txt"); }, kErrorPathNotFound},
        {"pseudo-drive folder", [&] { return createFolder("Y:\\a"); }, kErrorPathNotFound},
        {"pseudo-drive move", [&] { return moveFile(sys("full\\x"), "X:\\x"); }, kErrorPathNotFound},
    };
    for (const Case& c : cases) EXPECT_EQ(c.op(), c.error) << c.what;
    EXPECT_TRUE(test::hostFileExists(home / "full/x"));
    EXPECT_TRUE(isFolder(sys("full")));
    EXPECT_FALSE(isFolder(sys("full\\x")));
    EXPECT_TRUE(pathExists(sys("full\\x")));
    EXPECT_FALSE(pathExists("X:\\"));
}

TEST_F(FileOpsTest, AttributesMapToWriteBitsAndLeadingDots) {
    test::writeHostFile(home / "f.txt", "");
    chmod((home / "f.txt").c_str(), 0664);
    unsigned attr = 0;
    ASSERT_EQ(setFileAttributes(sys("f.txt"), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN), 0);
    EXPECT_EQ(test::hostStat(home / "f.txt").st_mode & 0777, 0444u);
    ASSERT_EQ(getFileAttributes(sys("f.txt"), attr), 0);
    EXPECT_EQ(attr, FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);  // hidden has no host form
    ASSERT_EQ(setFileAttributes(sys("f.txt"), FILE_ATTRIBUTE_ARCHIVE), 0);
    EXPECT_EQ(test::hostStat(home / "f.txt").st_mode & 0777, 0644u);

    test::writeHostFile(home / ".dot", "");
    ASSERT_EQ(getFileAttributes(sys(".dot"), attr), 0);
    EXPECT_EQ(attr, FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN);
    mkdir((home / "d").c_str(), 0755);
    EXPECT_EQ(setFileAttributes(sys("d"), FILE_ATTRIBUTE_READONLY), 0);
    EXPECT_EQ(test::hostStat(home / "d").st_mode & 0777, 0755u);
    EXPECT_EQ(getFileAttributes(sys("missing"), attr), kErrorFileNotFound);
    EXPECT_EQ(attr, INVALID_FILE_ATTRIBUTES);
}

TEST_F(FileOpsTest, TimesAndSizesAreSixtyFourBit) {
    test::writeHostFile(home / "big", "");
    ASSERT_EQ(truncate((home / "big").c_str(), 6'000'000'000), 0);
    std::uint64_t size = 0;
    ASSERT_EQ(getFileSize(sys("big"), size), 0);
    EXPECT_EQ(size, 6'000'000'000u);
    const std::int64_t year2100 = 4102444800;
    ASSERT_EQ(setModificationTime(sys("big"), year2100), 0);
    std::int64_t t = 0;
    ASSERT_EQ(getModificationTime(sys("big"), t), 0);
    EXPECT_EQ(t, year2100);
    EXPECT_EQ(setModificationTime(sys("missing"), 0), kErrorFileNotFound);
}

}  // namespace

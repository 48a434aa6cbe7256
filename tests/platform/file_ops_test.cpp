/*
 * Runs the file operations on drive paths and checks both the Windows error codes and what is left
 * on the host. FileOpsTest stays on one file system, where a move can be a rename.
 * CrossFileSystemTest adds G: on another one, so that a move has to copy and then remove its
 * source. The refusal tests compare contents and whole folder listings, because an operation that
 * fails must leave neither a changed file nor a partial one behind.
 */
#include "platform/file_find.h"
#include "platform/file_ops.h"
#include "file_services_fixture.h"

#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <functional>

using namespace platform;

namespace {

using FileOpsTest = test::DriveC;

// G: on a tmpfs folder, C: on disk: a move between them cannot be a rename.
class CrossFileSystemTest : public test::DriveC {
protected:
    // TMPDIR must be set before shm is constructed, as that is what puts the folder under
    // /dev/shm. Swapping these two members would leave both drives on one file system.
    test::ScopedEnv tmpEnv{"TMPDIR", "/dev/shm"};
    test::TempDir shm;

    // Equal device numbers mean that a move could be a plain rename, so the tests would prove
    // nothing about copying; a skip here keeps the test body from running.
    void SetUp() override {
        if (test::hostStat(shm.path()).st_dev == test::hostStat(home.path()).st_dev)
            GTEST_SKIP() << "/dev/shm is on the same file system as " << home.path();
        // The override line gives G: its root, and the reload is needed for the table to take it
        // up.
        test::writeHostFile(prog / "drives.txt", "G:=" + shm.path() + "\n");
        reloadDrives();
    }
};

// A host file or folder this process cannot change, root included: as
// root it gets the immutable attribute, otherwise its write bits go (which
// do not stop root). Undone at the end so the temporary folder can go.
class Unchangeable {
public:
    explicit Unchangeable(std::string path) : m_path(std::move(path)) {
        // The mask 07777 keeps the setuid, setgid and sticky bits along with the permissions, so
        // the destructor can put back the whole mode.
        m_mode = test::hostStat(m_path).st_mode & 07777;
        m_immutable = geteuid() == 0;
        // Without root, a mode of 0755 becomes 0755 & ~0222 = 0555. A failure leaves m_done false,
        // which callers must test before relying on the protection.
        m_done = m_immutable ? setImmutable(true) : chmod(m_path.c_str(), m_mode & ~0222u) == 0;
    }
    // Only a change that succeeded is undone, and by the same means that made it. Objects of this
    // class must end before the temporary folder is removed, or its contents could not be deleted.
    ~Unchangeable() {
        if (m_done && m_immutable) setImmutable(false);
        if (m_done && !m_immutable) chmod(m_path.c_str(), m_mode);
    }
    // A copy would undo the change when it ended, while the first object still counted on it.
    Unchangeable(const Unchangeable&) = delete;
    Unchangeable& operator=(const Unchangeable&) = delete;

    bool done() const { return m_done; }
    // Tells which means was chosen, not whether it worked; done() answers that.
    bool immutable() const { return m_immutable; }

private:
    // Reads the flags, changes the one bit and writes them back, so other flags on the file
    // survive. Returns false if the file cannot be opened or either ioctl fails, as on a file
    // system without these flags.
    bool setImmutable(bool on) {
        // O_NONBLOCK keeps the open from waiting for a writer if the path is a FIFO.
        int fd = open(m_path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd < 0) return false;
        int flags = 0;
        bool ok = ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0;
        flags = on ? (flags | FS_IMMUTABLE_FL) : (flags & ~FS_IMMUTABLE_FL);
        ok = ok && ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0;
        close(fd);
        return ok;
    }

    std::string m_path;
    unsigned m_mode = 0;
    bool m_immutable = false;
    bool m_done = false;
};

TEST_F(FileOpsTest, RenameOrMoveNeverReplacesAnExistingTarget) {
    test::writeHostFile(home / "a.txt", "A");
    test::writeHostFile(home / "b.txt", "B");
    mkdir((home / "dir1").c_str(), 0755);
    mkdir((home / "dir2").c_str(), 0755);
    // The source decides the code, whatever kind the target is: a file gets kErrorFileExists and a
    // folder gets kErrorAlreadyExists.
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

TEST_F(CrossFileSystemTest, MoveCopiesThenRemovesAndKeepsTimes) {
    test::writeHostFile(shm / "f.txt", "file");
    test::setHostTime(shm / "f.txt", 1'000'000'000);
    mkdir((shm / "tree").c_str(), 0750);
    mkdir((shm / "tree/sub").c_str(), 0755);
    test::writeHostFile(shm / "tree/sub/g.txt", "deep");
    test::setHostTime(shm / "tree/sub/g.txt", 1'100'000'000);
    // Folder times are set once their contents exist, because creating an entry updates the
    // folder's own time. The move faces the same order: a time given to a folder before it is
    // filled would be lost.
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
    // 0750 differs from the 0755 of the inner folder, so the check shows that the mode was carried
    // over for this folder.
    EXPECT_EQ(test::hostStat(home / "tree").st_mode & 0777, 0750u);
    EXPECT_FALSE(test::hostFileExists(shm / "tree"));

    // With the target in place the move is refused, and each side must keep its own content.
    test::writeHostFile(shm / "f.txt", "other");
    EXPECT_EQ(moveFile("G:\\f.txt", sys("f.txt")), kErrorFileExists);
    EXPECT_EQ(test::readHostFile(shm / "f.txt"), "other");
    EXPECT_EQ(test::readHostFile(home / "f.txt"), "file");
}

// Read-only files inside a folder move with it, as a rename would take them.
TEST_F(CrossFileSystemTest, LargeCopyIsWholeAndAStoppedOneLeavesNothing) {
    std::string data(20 << 20, '\0');
    // The bytes vary along the file so that a lost or zeroed stretch shows. Byte 0 is 0; byte 1
    // comes from 2654435761 >> 13 = 324027, whose low eight bits are 187.
    for (std::size_t i = 0; i < data.size(); ++i) data[i] = static_cast<char>(i * 2654435761u >> 13);
    test::writeHostFile(home / "big.bin", data);
    std::vector<std::uint64_t> reports;
    // Returning true lets the copy go on, and the total must be the full size in each report.
    const CopyProgress watch = [&](std::uint64_t copied, std::uint64_t total) {
        EXPECT_EQ(total, data.size());
        reports.push_back(copied);
        return true;
    };
    ASSERT_EQ(copyFile(sys("big.bin"), "G:\\big.bin", true, watch), 0);
    // Comparing inside EXPECT_TRUE keeps a failure from printing two strings of 20 MiB.
    EXPECT_TRUE(test::readHostFile(shm / "big.bin") == data);
    ASSERT_FALSE(reports.empty());
    // A first report below the full size shows that progress is told during the copy and not just
    // at its end.
    EXPECT_LT(reports.front(), data.size());

    const CopyProgress stop = [](std::uint64_t, std::uint64_t) { return false; };
    // The first stopped copy has a new target, which must not remain; the second may replace
    // big.bin, which must keep its old bytes until a new copy is complete.
    EXPECT_EQ(copyFile(sys("big.bin"), "G:\\again.bin", true, stop), kErrorRequestAborted);
    EXPECT_EQ(copyFile(sys("big.bin"), "G:\\big.bin", false, stop), kErrorRequestAborted);
    EXPECT_TRUE(test::readHostFile(shm / "big.bin") == data) << "the old target stays whole";
    EXPECT_EQ(test::hostNames(shm.path()), (std::vector<std::string>{"big.bin"})) << "no half file";
}

// The same mode 0444 makes moveFile refuse a file that is itself the source, as the next test
// shows; inside a moved folder it does not.
TEST_F(CrossFileSystemTest, MovedFolderTakesItsReadOnlyFiles) {
    mkdir((shm / "tree").c_str(), 0755);
    test::writeHostFile(shm / "tree/ro.txt", "ro");
    chmod((shm / "tree/ro.txt").c_str(), 0444);
    ASSERT_EQ(moveFile("G:\\tree", sys("tree")), 0);
    EXPECT_EQ(test::readHostFile(home / "tree/ro.txt"), "ro");
    EXPECT_EQ(test::hostStat(home / "tree/ro.txt").st_mode & 0777, 0444u);
    EXPECT_FALSE(test::hostFileExists(shm / "tree"));
}

// A source that cannot be removed is refused before anything is copied.
TEST_F(CrossFileSystemTest, MoveOfASourceThatCannotBeRemovedCopiesNothing) {
    test::writeHostFile(shm / "ro.txt", "ro");
    chmod((shm / "ro.txt").c_str(), 0444);
    mkdir((shm / "locked").c_str(), 0755);
    test::writeHostFile(shm / "locked/f.txt", "locked");
    mkdir((shm / "tree").c_str(), 0755);
    mkdir((shm / "tree/sub").c_str(), 0755);
    test::writeHostFile(shm / "tree/a.txt", "a");
    test::writeHostFile(shm / "tree/sub/b.txt", "b");
    // Both folders are locked only after they are filled, since they can take no new entry
    // afterwards. The locks end with the test body, before the fixture removes shm.
    Unchangeable locked(shm / "locked"), sub(shm / "tree/sub");
    if (!locked.done() || !sub.done()) GTEST_SKIP() << "cannot set the immutable attribute here";

    struct Case { const char* from; const char* to; } cases[] = {
        {"G:\\ro.txt", "ro.txt"},        // a read-only file, root too
        {"G:\\locked\\f.txt", "f.txt"},  // its folder does not allow the removal
        {"G:\\tree", "tree"},            // nor does a folder inside the tree
    };
    for (const Case& c : cases) EXPECT_EQ(moveFile(c.from, sys(c.to)), kErrorAccessDenied) << c.from;
    // tree/a.txt could have been moved, so an empty home shows that the whole tree was checked
    // before its first file was copied.
    EXPECT_EQ(test::hostNames(home.path()), std::vector<std::string>{}) << "nothing was copied";
    EXPECT_EQ(test::readHostFile(shm / "ro.txt"), "ro");
    EXPECT_EQ(test::readHostFile(shm / "locked/f.txt"), "locked");
    EXPECT_EQ(test::readHostFile(shm / "tree/a.txt"), "a");
    EXPECT_EQ(test::readHostFile(shm / "tree/sub/b.txt"), "b");
}

// The source's removal fails after the copy (nothing told beforehand that
// it would): the copy goes again, and the source is the one whole copy.
TEST_F(CrossFileSystemTest, MoveWhoseRemovalFailsAfterTheCopyLeavesOnlyTheSource) {
    test::writeHostFile(shm / "pinned.txt", "pinned");
    // The immutable attribute leaves the write bits as they were, so the mode does not give away
    // that the removal will fail.
    Unchangeable pinned(shm / "pinned.txt");
    // Without root only the file's write bits would go, and those do not stop its folder from
    // dropping it. This test comes first so that the skip names the right cause.
    if (!pinned.immutable()) GTEST_SKIP() << "needs root to make a file that its folder cannot lose";
    if (!pinned.done()) GTEST_SKIP() << "cannot set the immutable attribute here";
    EXPECT_EQ(moveFile("G:\\pinned.txt", sys("pinned.txt")), kErrorAccessDenied);
    EXPECT_EQ(test::readHostFile(shm / "pinned.txt"), "pinned");
    EXPECT_EQ(test::hostNames(home.path()), std::vector<std::string>{});
}

// Read-only means no write bit for the owner, for root as well: such a file
// is neither removed nor replaced until its attribute is cleared.
TEST_F(FileOpsTest, ReadOnlyFilesAreNeitherRemovedNorReplaced) {
    test::writeHostFile(home / "ro.txt", "keep");
    chmod((home / "ro.txt").c_str(), 0444);
    test::writeHostFile(home / "src.txt", "source");
    mkdir((home / "dir").c_str(), 0755);
    // When the copy may not replace anything, the existing target is reported before its read-only
    // state. A move onto a read-only file gives kErrorAccessDenied, where a writable target would
    // give kErrorFileExists.
    struct Case { const char* what; std::function<int()> op; int error; } cases[] = {
        {"delete", [&] { return deleteFile(sys("ro.txt")); }, kErrorAccessDenied},
        {"copy over", [&] { return copyFile(sys("src.txt"), sys("ro.txt"), false); }, kErrorAccessDenied},
        {"copy fail-if-exists", [&] { return copyFile(sys("src.txt"), sys("ro.txt"), true); }, kErrorFileExists},
        {"move a file onto", [&] { return moveFile(sys("src.txt"), sys("ro.txt")); }, kErrorAccessDenied},
        {"move a folder onto", [&] { return moveFile(sys("dir"), sys("ro.txt")); }, kErrorAccessDenied},
    };
    // The cases share their files, so each refusal must also leave src.txt and dir in place for
    // the next.
    for (const Case& c : cases) {
        EXPECT_EQ(c.op(), c.error) << c.what;
        EXPECT_EQ(test::readHostFile(home / "ro.txt"), "keep") << c.what;
        EXPECT_EQ(test::hostStat(home / "ro.txt").st_mode & 0777, 0444u) << c.what;
    }
    EXPECT_EQ(test::hostNames(home.path()), (std::vector<std::string>{"dir", "ro.txt", "src.txt"}));

    // A link to it is no read-only file: removing the link leaves the file.
    symlink((home / "ro.txt").c_str(), (home / "link").c_str());
    EXPECT_EQ(deleteFile(sys("link")), 0);
    // Renaming it removes and replaces nothing.
    ASSERT_EQ(moveFile(sys("ro.txt"), sys("ro2.txt")), 0);
    // The retry the system makes: clear the attribute, then delete.
    ASSERT_EQ(setFileAttributes(sys("ro2.txt"), 0), 0);
    EXPECT_EQ(deleteFile(sys("ro2.txt")), 0);
    EXPECT_EQ(test::hostNames(home.path()), (std::vector<std::string>{"dir", "src.txt"}));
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

    // Different text in the target tells a refused copy from one that replaced it.
    test::writeHostFile(home / "dst.txt", "changed");
    EXPECT_EQ(copyFile(sys("src.txt"), sys("dst.txt"), true), kErrorFileExists);
    EXPECT_EQ(test::readHostFile(home / "dst.txt"), "changed");
    EXPECT_EQ(copyFile(sys("src.txt"), sys("dst.txt"), false), 0);
    EXPECT_EQ(test::readHostFile(home / "dst.txt"), "source");

    mkdir((home / "dir").c_str(), 0755);
    EXPECT_EQ(copyFile(sys("dir"), sys("dir2"), true), kErrorAccessDenied);
    // Opening a FIFO for reading normally blocks until a writer appears, so the copy has to refuse
    // it without such an open.
    ASSERT_EQ(mkfifo((home / "pipe").c_str(), 0600), 0);
    EXPECT_EQ(copyFile(sys("pipe"), sys("pipe2"), true), kErrorAccessDenied) << "and does not wait for a writer";
    EXPECT_EQ(copyFile(sys("src.txt"), sys("missing\\x.txt"), true), kErrorPathNotFound);
    EXPECT_EQ(test::hostNames(home.path()), (std::vector<std::string>{"dir", "dst.txt", "pipe", "src.txt"}));
}

TEST_F(FileOpsTest, CreateAndRemoveReportWindowsCodes) {
    mkdir((home / "full").c_str(), 0755);
    test::writeHostFile(home / "full/x", "");
    // The cases depend on their order: n.txt is created, refused the second time, deleted, and
    // then missing. The lambdas run only in the loop below.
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
    // The file survived both the refused removal of its folder and the refused move to X:.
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
    // Read-only clears each write bit: 0664 & ~0222 = 0444.
    ASSERT_EQ(setFileAttributes(sys("f.txt"), FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN), 0);
    EXPECT_EQ(test::hostStat(home / "f.txt").st_mode & 0777, 0444u);
    ASSERT_EQ(getFileAttributes(sys("f.txt"), attr), 0);
    EXPECT_EQ(attr, FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_READONLY);  // hidden has no host form
    ASSERT_EQ(setFileAttributes(sys("f.txt"), FILE_ATTRIBUTE_ARCHIVE), 0);
    // Clearing read-only gives back the owner's write bit alone, 0444 | 0200 = 0644, so the
    // group's bit from 0664 does not return.
    EXPECT_EQ(test::hostStat(home / "f.txt").st_mode & 0777, 0644u);

    test::writeHostFile(home / ".dot", "");
    ASSERT_EQ(getFileAttributes(sys(".dot"), attr), 0);
    EXPECT_EQ(attr, FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_HIDDEN);
    mkdir((home / "d").c_str(), 0755);
    // On a folder the call reports success but leaves the mode alone.
    EXPECT_EQ(setFileAttributes(sys("d"), FILE_ATTRIBUTE_READONLY), 0);
    EXPECT_EQ(test::hostStat(home / "d").st_mode & 0777, 0755u);
    EXPECT_EQ(getFileAttributes(sys("missing"), attr), kErrorFileNotFound);
    // A failed query overwrites the value left from the earlier call, so attr cannot be mistaken
    // for a real answer.
    EXPECT_EQ(attr, INVALID_FILE_ATTRIBUTES);
}

TEST_F(FileOpsTest, TimesAndSizesAreSixtyFourBit) {
    test::writeHostFile(home / "big", "");
    // truncate extends the file without writing data. The size lies above 4,294,967,296, so a
    // 32-bit count would come back as 1,705,032,704.
    ASSERT_EQ(truncate((home / "big").c_str(), 6'000'000'000), 0);
    std::uint64_t size = 0;
    ASSERT_EQ(getFileSize(sys("big"), size), 0);
    EXPECT_EQ(size, 6'000'000'000u);
    // This lies above 2,147,483,647, the largest signed 32-bit time, so a narrowed value could not
    // come back equal.
    const std::int64_t year2100 = 4102444800;
    ASSERT_EQ(setModificationTime(sys("big"), year2100), 0);
    std::int64_t t = 0;
    ASSERT_EQ(getModificationTime(sys("big"), t), 0);
    EXPECT_EQ(t, year2100);
    EXPECT_EQ(setModificationTime(sys("missing"), 0), kErrorFileNotFound);
}

}  // namespace

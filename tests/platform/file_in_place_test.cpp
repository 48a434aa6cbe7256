// Writes through symbolic links and onto hard-linked files, by the atomic
// write and by the copy over an existing file: the file the name leads to
// gets the content, links stay links, hard links stay shared, and nothing
// but the written file is left in either folder.
#include "platform/file.h"
#include "platform/file_ops.h"
#include "file_services_fixture.h"

#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <functional>

using namespace platform;

namespace {

constexpr std::int64_t kSourceTime = 1700000000;

class WriteThrough : public test::DriveC {
protected:
    void SetUp() override {
        DriveC::SetUp();
        ::mkdir((home / "dst").c_str(), 0755);
        ::mkdir((home / "real").c_str(), 0755);
        test::writeHostFile(home / "source.txt", "the new text");
        ::chmod((home / "source.txt").c_str(), 0600);
        test::setHostTime(home / "source.txt", kSourceTime);
    }
};

struct Layout {
    const char* name;
    // Makes dst/name.txt lead to real/a.txt (which holds "old" unless missing).
    std::function<void(const std::string& home)> make;
    bool isLink;
};

const Layout kLayouts[] = {
    {"a link to a file",
     [](const std::string& h) {
         test::writeHostFile(h + "/real/a.txt", "old");
         ASSERT_EQ(::symlink((h + "/real/a.txt").c_str(), (h + "/dst/name.txt").c_str()), 0);
     },
     true},
    {"a chain of relative links",
     [](const std::string& h) {
         test::writeHostFile(h + "/real/a.txt", "old");
         ASSERT_EQ(::symlink("../real/hop", (h + "/dst/name.txt").c_str()), 0);
         ASSERT_EQ(::symlink("a.txt", (h + "/real/hop").c_str()), 0);
     },
     true},
    {"a dangling link",
     [](const std::string& h) { ASSERT_EQ(::symlink("../real/a.txt", (h + "/dst/name.txt").c_str()), 0); }, true},
    {"a hard-linked file",
     [](const std::string& h) {
         test::writeHostFile(h + "/real/a.txt", "old");
         ASSERT_EQ(::link((h + "/real/a.txt").c_str(), (h + "/dst/name.txt").c_str()), 0);
     },
     false},
};

struct Writer {
    const char* name;
    std::function<int()> write;
    unsigned mode;            // the written file's permission bits
    std::int64_t mtime;       // its modification time, 0 for now
};

TEST_F(WriteThrough, TheFileANameLeadsToGetsTheContentAndTheLinksStay) {
    const Writer writers[] = {
        {"atomic write", [] { return writeFileAtomic("C:\\dst\\name.txt", "the new text", 0640); }, 0640, 0},
        {"copy over", [] { return copyFile("C:\\source.txt", "C:\\dst\\name.txt", false); }, 0600, kSourceTime},
    };
    for (const Writer& w : writers) {
        for (const Layout& layout : kLayouts) {
            SCOPED_TRACE(std::string(w.name) + " onto " + layout.name);
            layout.make(home.path());
            const std::vector<std::string> dstBefore = test::hostNames(home / "dst");
            const std::vector<std::string> realBefore = test::hostNames(home / "real");
            const ino_t inode = test::hostStat(home / "real/a.txt").st_ino;
            ASSERT_EQ(w.write(), 0);
            EXPECT_EQ(test::readHostFile(home / "real/a.txt"), "the new text");
            EXPECT_EQ(test::readHostFile(home / "dst/name.txt"), "the new text");
            const struct stat name = test::hostStat(home / "dst/name.txt");
            const struct stat file = test::hostStat(home / "real/a.txt");
            EXPECT_EQ(S_ISLNK(name.st_mode), layout.isLink);
            if (!layout.isLink) {
                EXPECT_EQ(name.st_ino, inode) << "the shared file was written in place";
                EXPECT_EQ(file.st_nlink, 2u);
            }
            EXPECT_EQ(file.st_mode & 07777, w.mode);
            if (w.mtime != 0) {
                EXPECT_EQ(file.st_mtime, w.mtime);
            }
            EXPECT_EQ(test::hostNames(home / "dst"), dstBefore) << "no temporary beside the name";
            std::vector<std::string> realAfter = realBefore;
            if (std::find(realAfter.begin(), realAfter.end(), "a.txt") == realAfter.end()) realAfter.push_back("a.txt");
            std::sort(realAfter.begin(), realAfter.end());
            EXPECT_EQ(test::hostNames(home / "real"), realAfter) << "no temporary beside the file";
            for (const char* f : {"dst/name.txt", "real/a.txt", "real/hop"}) ::unlink((home / f).c_str());
        }
    }
}

TEST_F(WriteThrough, ALoopOfLinksIsRefusedAndStays) {
    ASSERT_EQ(::symlink("b", (home / "dst/a").c_str()), 0);
    ASSERT_EQ(::symlink("a", (home / "dst/b").c_str()), 0);
    EXPECT_EQ(writeFileAtomic("C:\\dst\\a", "x"), kErrorCantResolveFilename);
    EXPECT_EQ(copyFile("C:\\source.txt", "C:\\dst\\a", false), kErrorCantResolveFilename);
    EXPECT_TRUE(S_ISLNK(test::hostStat(home / "dst/a").st_mode));
    EXPECT_TRUE(S_ISLNK(test::hostStat(home / "dst/b").st_mode));
    EXPECT_EQ(test::hostNames(home / "dst"), (std::vector<std::string>{"a", "b"}));
}

// A folder cannot take a file's content: the link that leads to one is
// replaced by the file, and the folder keeps what it holds.
TEST_F(WriteThrough, ALinkToAFolderIsReplacedAndTheFolderStays) {
    test::writeHostFile(home / "real/inside.txt", "keep");
    ASSERT_EQ(::symlink("../real", (home / "dst/name.txt").c_str()), 0);
    EXPECT_EQ(writeFileAtomic("C:\\dst\\name.txt", "text"), 0);
    EXPECT_FALSE(S_ISLNK(test::hostStat(home / "dst/name.txt").st_mode));
    EXPECT_EQ(test::readHostFile(home / "dst/name.txt"), "text");
    EXPECT_EQ(test::hostNames(home / "real"), (std::vector<std::string>{"inside.txt"}));
}

TEST_F(WriteThrough, AReadOnlyFileBehindALinkIsNotReplacedByACopy) {
    test::writeHostFile(home / "real/a.txt", "old");
    ::chmod((home / "real/a.txt").c_str(), 0444);
    ASSERT_EQ(::symlink("../real/a.txt", (home / "dst/name.txt").c_str()), 0);
    EXPECT_EQ(copyFile("C:\\source.txt", "C:\\dst\\name.txt", false), kErrorAccessDenied);
    EXPECT_EQ(test::readHostFile(home / "real/a.txt"), "old");
}

// A tmpfs of 16 pages holds the shared old file (4 pages) and the new
// content (10 pages), but not a second copy of the old one: the in-place
// write is refused before it starts and both names keep the old file.
TEST_F(WriteThrough, AHardLinkedFileWithoutRoomForItsOldContentStaysWhole) {
    const std::string disk = home / "real";
    if (::mount("tmpfs", disk.c_str(), "tmpfs", 0, "size=64k") != 0)
        GTEST_SKIP() << "mounting a tmpfs was refused: " << std::strerror(errno);
    const std::string old(16 * 1024, 'o');
    test::writeHostFile(disk + "/a.txt", old);
    ASSERT_EQ(::link((disk + "/a.txt").c_str(), (disk + "/b.txt").c_str()), 0);
    EXPECT_EQ(writeFileAtomic("C:\\real\\b.txt", std::string(40 * 1024, 'n')), kErrorDiskFull);
    EXPECT_EQ(test::readHostFile(disk + "/a.txt"), old);
    EXPECT_EQ(test::hostStat(disk + "/b.txt").st_nlink, 2u);
    EXPECT_EQ(test::hostNames(disk), (std::vector<std::string>{"a.txt", "b.txt"}));
    ::umount2(disk.c_str(), MNT_DETACH);
}

}  // namespace

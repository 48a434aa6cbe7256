/*
 * Runs copyTree and deleteTree on small trees in the temporary drive C: and inspects the result
 * through host calls, mostly starting from the tree that makeSource builds. Both functions return
 * 0 or an error code, and a refused file does not stop the work on the rest, so a failed call can
 * still have changed the tree.
 */
#include "platform/folder_tree.h"
#include "file_services_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

using namespace platform;

namespace {

class FolderTreeTest : public test::DriveC {
protected:
    // src/a.txt (0600), src/sub (0750) with sub/b.txt, src/empty; folder
    // times set after their contents.
    void makeSource() {
        mkdir((home / "src").c_str(), 0755);
        // 0750 here and 0600 below differ from the 0755 and 0644 that a common umask of 022 gives,
        // so a copy that ignored the source modes would be noticed.
        mkdir((home / "src/sub").c_str(), 0750);
        mkdir((home / "src/empty").c_str(), 0755);
        test::writeHostFile(home / "src/a.txt", "a");
        chmod((home / "src/a.txt").c_str(), 0600);
        test::writeHostFile(home / "src/sub/b.txt", "b");
        // Creating an entry moves its folder's time to now, so stamping waits until the whole tree
        // exists. Each path gets its own second, which exposes a time taken from the wrong entry.
        test::setHostTime(home / "src/a.txt", 1'000'000'001);
        test::setHostTime(home / "src/sub/b.txt", 1'000'000'002);
        test::setHostTime(home / "src/sub", 1'000'000'003);
        test::setHostTime(home / "src/empty", 1'000'000'004);
        test::setHostTime(home / "src", 1'000'000'005);
    }
};

TEST_F(FolderTreeTest, CopyKeepsFileAndFolderTimesAndModes) {
    makeSource();
    ASSERT_EQ(copyTree(sys("src"), sys("dst")), 0);
    // The empty name compares the two root folders themselves.
    for (const char* rel : {"a.txt", "sub", "sub/b.txt", "empty", ""}) {
        struct stat from = test::hostStat(home / "src/" + rel), to = test::hostStat(home / "dst/" + rel);
        EXPECT_EQ(to.st_mtim.tv_sec, from.st_mtim.tv_sec) << rel;
        EXPECT_EQ(to.st_mode, from.st_mode) << rel;
    }
    EXPECT_EQ(test::readHostFile(home / "dst/sub/b.txt"), "b");

    // Copying again merges: a changed file is replaced, the rest stays.
    test::writeHostFile(home / "dst/a.txt", "changed");
    test::writeHostFile(home / "dst/own.txt", "own");
    ASSERT_EQ(copyTree(sys("src"), sys("dst")), 0);
    EXPECT_EQ(test::readHostFile(home / "dst/a.txt"), "a");
    EXPECT_EQ(test::readHostFile(home / "dst/own.txt"), "own");
    EXPECT_EQ(copyTree(sys("missing"), sys("dst2")), kErrorPathNotFound);

    // A read-only file in the target is not replaced; the rest is copied.
    test::writeHostFile(home / "dst/a.txt", "read-only");
    chmod((home / "dst/a.txt").c_str(), 0444);
    test::writeHostFile(home / "dst/sub/b.txt", "changed");
    EXPECT_EQ(copyTree(sys("src"), sys("dst")), kErrorAccessDenied);
    EXPECT_EQ(test::readHostFile(home / "dst/a.txt"), "read-only");
    EXPECT_EQ(test::readHostFile(home / "dst/sub/b.txt"), "b");
}

// As on Windows, a tree delete leaves read-only files (root's too), and the
// folders that hold them; told to, it removes them as well.
TEST_F(FolderTreeTest, DeleteKeepsReadOnlyFilesUnlessToldToRemoveThem) {
    makeSource();
    // The host's unlink asks for write permission on the folder, not on the file, so this mode
    // alone would not keep the file; deleteTree has to check it.
    chmod((home / "src/sub/b.txt").c_str(), 0444);
    EXPECT_EQ(deleteTree(sys("src")), kErrorAccessDenied);
    EXPECT_EQ(test::hostNames(home / "src"), std::vector<std::string>{"sub"});
    EXPECT_EQ(test::readHostFile(home / "src/sub/b.txt"), "b");
    EXPECT_EQ(deleteTree(sys("src"), ReadOnlyFiles::Remove), 0);
    EXPECT_FALSE(test::hostFileExists(home / "src"));
}

TEST_F(FolderTreeTest, CopyAndDeleteNeverFollowALinkOutOfTheTree) {
    makeSource();
    test::TempDir outside;
    test::writeHostFile(outside / "keep.txt", "keep");
    symlink(outside.path().c_str(), (home / "src/out").c_str());
    symlink((outside / "keep.txt").c_str(), (home / "src/sub/file-link").c_str());

    ASSERT_EQ(copyTree(sys("src"), sys("dst")), 0);
    // hostStat uses lstat and so sees the link itself; a followed link would show up here as a
    // folder.
    EXPECT_TRUE(S_ISLNK(test::hostStat(home / "dst/out").st_mode));
    EXPECT_TRUE(S_ISLNK(test::hostStat(home / "dst/sub/file-link").st_mode));

    EXPECT_EQ(deleteTree(sys("dst")), 0);
    EXPECT_EQ(deleteTree(sys("src")), 0);
    EXPECT_FALSE(test::hostFileExists(home / "src"));
    EXPECT_FALSE(test::hostFileExists(home / "dst"));
    EXPECT_EQ(test::readHostFile(outside / "keep.txt"), "keep");

    // A link given as the tree to delete goes, its target stays.
    symlink(outside.path().c_str(), (home / "link").c_str());
    EXPECT_EQ(deleteTree(sys("link")), 0);
    EXPECT_FALSE(test::hostFileExists(home / "link"));
    EXPECT_EQ(test::readHostFile(outside / "keep.txt"), "keep");
}

TEST_F(FolderTreeTest, CopyIntoItsOwnSubfolderEnds) {
    makeSource();
    // The target lies inside the source, so the walk can meet its own output in sub. Copying that
    // too would nest copy/sub/copy without end, hence the check that this path does not exist.
    EXPECT_EQ(copyTree(sys("src"), sys("src\\sub\\copy")), 0);
    EXPECT_EQ(test::readHostFile(home / "src/sub/copy/a.txt"), "a");
    EXPECT_FALSE(test::hostFileExists(home / "src/sub/copy/sub/copy"));
}

}  // namespace

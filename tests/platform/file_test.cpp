#include "platform/file.h"
#include "file_services_fixture.h"

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <thread>

using namespace platform;

namespace {

using FileTest = test::DriveC;

TEST_F(FileTest, AtomicWriteReplacesWholeAndSetsTheMode) {
    test::writeHostFile(home / "settings.ini", "old");
    chmod((home / "settings.ini").c_str(), 0644);
    ASSERT_EQ(writeFileAtomic(sys("settings.ini"), "password=x", 0600), 0);
    EXPECT_EQ(test::readHostFile(home / "settings.ini"), "password=x");
    EXPECT_EQ(test::hostStat(home / "settings.ini").st_mode & 0777, 0600u);
    EXPECT_EQ(test::hostNames(home.path()).size(), 1u) << "the temporary file is gone";
    std::string back;
    ASSERT_EQ(readWholeFile(sys("settings.ini"), back), 0);
    EXPECT_EQ(back, "password=x");
}

TEST_F(FileTest, FailedAtomicWriteLeavesTheOldContentAndNoTemporary) {
    EXPECT_EQ(writeFileAtomic(sys("missing\\a.txt"), "x"), kErrorPathNotFound);
    EXPECT_EQ(writeFileAtomic("X:\\a.txt", "x"), kErrorPathNotFound);
    // A folder in the target's place cannot be replaced, even by root.
    mkdir((home / "taken").c_str(), 0755);
    test::writeHostFile(home / "taken/inside", "keep");
    EXPECT_NE(writeFileAtomic(sys("taken"), "x"), 0);
    EXPECT_EQ(test::readHostFile(home / "taken/inside"), "keep");
    EXPECT_EQ(test::hostNames(home.path()).size(), 1u);
}

TEST_F(FileTest, AtomicWriteIntoAReadOnlyFolderKeepsTheOldContent) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    mkdir((home / "ro").c_str(), 0755);
    test::writeHostFile(home / "ro/a.txt", "old");
    chmod((home / "ro").c_str(), 0555);
    EXPECT_EQ(writeFileAtomic(sys("ro\\a.txt"), "new"), kErrorAccessDenied);
    EXPECT_EQ(test::readHostFile(home / "ro/a.txt"), "old");
    EXPECT_EQ(test::hostNames(home / "ro").size(), 1u);
}

TEST_F(FileTest, HandleReadsWritesSeeksAndAppends) {
    File f(sys("data.bin"), File::Mode::WriteCreate);
    ASSERT_TRUE(f.isOpen());
    EXPECT_EQ(f.write("0123456789"), 0);
    EXPECT_EQ(f.tell(), 10);
    // Past 4 GiB: positions and sizes are 64-bit.
    const std::int64_t far = 5'000'000'000;
    EXPECT_EQ(f.seek(far, SEEK_SET), far);
    EXPECT_EQ(f.write("!"), 0);
    EXPECT_EQ(f.size(), far + 1);
    EXPECT_EQ(f.close(), 0);

    File a(sys("data.bin"), File::Mode::Append);
    EXPECT_EQ(a.write("?"), 0);
    a.close();

    File r(sys("data.bin"), File::Mode::Read);
    char buf[4] = {};
    EXPECT_EQ(r.seek(2, SEEK_SET), 2);
    EXPECT_EQ(r.read(buf, 3), 3u);
    EXPECT_EQ(std::string(buf, 3), "234");
    EXPECT_EQ(r.seek(-2, SEEK_END), far);
    EXPECT_EQ(r.read(buf, 4), 2u);
    EXPECT_EQ(std::string(buf, 2), "!?");
    EXPECT_NE(r.write("x"), 0);

    File missing(sys("none"), File::Mode::Read);
    EXPECT_FALSE(missing.isOpen());
    EXPECT_EQ(missing.error(), kErrorFileNotFound);
    EXPECT_EQ(File(sys("none"), File::Mode::ReadWrite).error(), kErrorFileNotFound);
}

// A pipe hands data over in the pieces its writer wrote; a read must go on
// to the count asked for.
TEST_F(FileTest, ReadsDoNotStopAtShortReads) {
    const std::string fifo = home / "pipe";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    std::thread writer([&] {
        int fd = open(fifo.c_str(), O_WRONLY);
        for (char c : {'a', 'b'}) {
            std::string piece(1000, c);
            EXPECT_EQ(write(fd, piece.data(), piece.size()), 1000);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        close(fd);
    });
    File f(sys("pipe"), File::Mode::Read);
    std::string buf(1500, '\0');
    EXPECT_EQ(f.read(buf.data(), buf.size()), 1500u);
    EXPECT_EQ(buf.substr(999, 2), "ab");
    f.close();
    writer.join();
}

}  // namespace

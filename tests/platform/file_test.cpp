#include "platform/file.h"
#include "platform/file_ops.h"
#include "file_services_fixture.h"
#include "support/holding_child.h"

#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <thread>

using namespace platform;

namespace {

using FileTest = test::DriveC;

// A child process in the middle of a write: it holds a temporary beside
// the host target with part of the data in it and waits. Killed, it leaves
// its temporary behind as a killed save does; otherwise it ends at the
// end of the test and removes it.
struct WriterProcess : test::HoldingChild {
    explicit WriterProcess(const std::string& hostTarget)
        : test::HoldingChild([&hostTarget](const std::function<void()>& hold) {
              TempFile part(hostTarget);
              static_cast<void>(writeAll(part.fd(), std::string(1 << 20, 'x')));  // the file is what is held
              hold();
          }) {}
};

// The one name in `names` of a temporary written by `pid`.
std::string temporaryOf(pid_t pid, const std::vector<std::string>& names) {
    const std::string prefix = ".~duopan-" + std::to_string(pid) + "-";
    for (const std::string& n : names)
        if (n.rfind(prefix, 0) == 0 && n.size() == prefix.size() + 6) return n;
    return "";
}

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

TEST_F(FileTest, AtomicWriteRemovesTheTemporariesOfDeadWritersOnly) {
    WriterProcess killed(home / "a.txt"), running(home / "b.txt");
    ASSERT_GT(killed.pid(), 0);
    ASSERT_GT(running.pid(), 0);
    const pid_t dead = killed.pid();
    killed.kill();
    const std::vector<std::string> before = test::hostNames(home.path());
    const std::string leftover = temporaryOf(dead, before), held = temporaryOf(running.pid(), before);
    ASSERT_NE(leftover, "");
    ASSERT_NE(held, "");

    // The running writer's id on a temporary it does not hold: the id of a
    // dead writer that a new process got again.
    const std::string reused = ".~duopan-" + std::to_string(running.pid()) + "-Ab3dE9";
    test::writeHostFile(home / reused, "old");
    const std::string d = ".~duopan-" + std::to_string(dead);
    std::vector<std::string> lookAlikes = {d + "-abcde", d + "-abcdefg", d + "-abc_ef", d + "-abcdef.txt",
                                           "x" + d + "-abcdef", ".~duopan-0" + std::to_string(dead) + "-abcdef",
                                           ".~duopan--abcdef", d + "-Linked", d + "-Folder"};
    for (std::size_t i = 0; i + 2 < lookAlikes.size(); ++i) test::writeHostFile(home / lookAlikes[i], "x");
    ASSERT_EQ(symlink((home / leftover).c_str(), (home / (d + "-Linked")).c_str()), 0);
    ASSERT_EQ(mkdir((home / (d + "-Folder")).c_str(), 0755), 0);
    if (geteuid() == 0) {  // another user's temporary is not ours to remove
        lookAlikes.push_back(d + "-Others");
        test::writeHostFile(home / (d + "-Others"), "x");
        ASSERT_EQ(chown((home / (d + "-Others")).c_str(), 65534, 65534), 0);
    }

    ASSERT_EQ(writeFileAtomic(sys("c.txt"), "new"), 0);
    std::vector<std::string> expected = lookAlikes;
    for (const std::string& n : before)
        if (n != leftover) expected.push_back(n);
    expected.push_back("c.txt");
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(test::hostNames(home.path()), expected);
}

// Every way the platform writes through a temporary beside the target
// first clears the folder of what killed writers left there: a copy onto
// an existing file killed mid-write once left 200 MB hidden files behind
// that no later copy removed.
TEST_F(FileTest, EveryWriteThroughATemporaryRemovesDeadWritersLeftovers) {
    test::writeHostFile(home / "source.txt", "copied");
    struct Case {
        const char* writer;
        std::function<int(const std::string& folder)> write;
    } cases[] = {
        {"atomic write", [](const std::string& folder) { return writeFileAtomic(sys(folder + "\\new.txt"), "new"); }},
        {"writer in pieces",
         [](const std::string& folder) {
             AtomicFileWriter writer(sys(folder + "\\new.txt"));
             if (const int error = writer.write("ne")) return error;
             if (const int error = writer.write("w")) return error;
             return writer.commit();
         }},
        {"copy onto an existing file",
         [this](const std::string& folder) {
             test::writeHostFile(home / (folder + "/new.txt"), "old");
             return copyFile(sys("source.txt"), sys(folder + "\\new.txt"), false);
         }},
    };
    for (const Case& c : cases) {
        const std::string folder = std::string("into ") + c.writer;
        ASSERT_EQ(mkdir((home / folder).c_str(), 0755), 0);
        const std::string target = home / (folder + "/new.txt");
        WriterProcess killed(target), running(target);
        ASSERT_GT(killed.pid(), 0);
        ASSERT_GT(running.pid(), 0);
        const pid_t dead = killed.pid();
        killed.kill();
        const std::vector<std::string> before = test::hostNames(home / folder);
        const std::string leftover = temporaryOf(dead, before), held = temporaryOf(running.pid(), before);
        ASSERT_NE(leftover, "") << c.writer;
        ASSERT_NE(held, "") << c.writer;

        EXPECT_EQ(c.write(folder), 0) << c.writer;
        EXPECT_EQ(test::hostNames(home / folder), (std::vector<std::string>{held, "new.txt"})) << c.writer;
    }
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

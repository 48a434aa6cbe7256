// The instance block across real processes: each running copy is the
// slot holder helper on a block name of the test's own, so no real
// program's block is touched.
#include "platform/shared_block.h"

#include "support/run_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <random>
#include <string>
#include <thread>

extern char** environ;

namespace {

std::string uniqueBlockName() {
    std::random_device rd;
    return "duopan-sb-" + std::to_string(getpid()) + "-" + std::to_string(rd());
}

// The host files of the block and its lock file.
std::string shmFile(const std::string& name) { return "/dev/shm/" + name + "-" + std::to_string(geteuid()); }

// One running copy of the program, claiming a slot when it starts.
class RunningCopy {
public:
    RunningCopy(const std::string& block, const test::TempDir& dir, const std::string& name)
        : m_ready(dir / (name + ".ready")), m_stop(dir / (name + ".stop")) {
        std::string program = test::helperProgram("platform_slot_holder");
        std::vector<char*> argv{program.data(), const_cast<char*>(block.c_str()), m_ready.data(),
                                m_stop.data(), nullptr};
        if (posix_spawn(&m_pid, program.c_str(), nullptr, nullptr, argv.data(), environ) != 0) m_pid = 0;
    }
    ~RunningCopy() { stop(); }

    // The slot the copy claimed (-1 for none), once it reported it.
    int slot() const {
        for (int i = 0; i < 2000 && !test::hostFileExists(m_ready); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        std::string text = test::readHostFile(m_ready);
        return text.empty() ? -99 : std::stoi(text);
    }
    // A normal end: the copy releases its slot.
    void stop() {
        if (m_pid == 0) return;
        test::writeHostFile(m_stop, "");
        int status = 0;
        waitpid(m_pid, &status, 0);
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
        m_pid = 0;
    }
    // A crash: the copy ends without releasing anything.
    void kill() {
        if (m_pid == 0) return;
        ::kill(m_pid, SIGKILL);
        waitpid(m_pid, nullptr, 0);
        m_pid = 0;
    }

private:
    std::string m_ready;
    std::string m_stop;
    pid_t m_pid = 0;
};

class SharedBlockTest : public ::testing::Test {
protected:
    test::TempDir dir;
    const std::string block = uniqueBlockName();
};

TEST_F(SharedBlockTest, SlotsFollowStartOrderAndAnEndedSlotIsNotReused) {
    RunningCopy a(block, dir, "a");
    ASSERT_EQ(a.slot(), 0);
    RunningCopy b(block, dir, "b");
    ASSERT_EQ(b.slot(), 1);
    RunningCopy c(block, dir, "c");
    ASSERT_EQ(c.slot(), 2);
    a.stop();
    RunningCopy d(block, dir, "d");
    EXPECT_EQ(d.slot(), 3);  // slot 0 holds '2' while the block lives
}

TEST_F(SharedBlockTest, KilledCopyFreesItsSlotForTheNextOne) {
    RunningCopy a(block, dir, "a");
    ASSERT_EQ(a.slot(), 0);
    RunningCopy b(block, dir, "b");
    ASSERT_EQ(b.slot(), 1);
    b.kill();  // its byte still reads '1', but nobody holds its lock
    RunningCopy c(block, dir, "c");
    EXPECT_EQ(c.slot(), 1);
}

TEST_F(SharedBlockTest, LastCopyToEndRemovesTheBlock) {
    {
        RunningCopy a(block, dir, "a");
        ASSERT_EQ(a.slot(), 0);
        RunningCopy b(block, dir, "b");
        ASSERT_EQ(b.slot(), 1);
        a.stop();
        EXPECT_TRUE(test::hostFileExists(shmFile(block)));  // b still runs
    }
    EXPECT_FALSE(test::hostFileExists(shmFile(block)));
    EXPECT_FALSE(test::hostFileExists(shmFile(block) + ".lock"));
    RunningCopy fresh(block, dir, "fresh");
    EXPECT_EQ(fresh.slot(), 0);
}

TEST_F(SharedBlockTest, BlockLeftByADeadLastCopyStartsZeroed) {
    RunningCopy a(block, dir, "a");
    ASSERT_EQ(a.slot(), 0);
    {
        platform::SharedBlock ended(block);
        ASSERT_EQ(ended.claimSlot(), std::optional<int>(1));
        ended.incrementScheduleCounter();
    }  // slot 1 now '2', counter 1; a keeps the block alive
    a.kill();
    ASSERT_TRUE(test::hostFileExists(shmFile(block)));  // nobody was left to remove it
    platform::SharedBlock next(block);
    EXPECT_EQ(next.scheduleCounter(), 0);
    EXPECT_EQ(next.claimSlot(), std::optional<int>(0));
    platform::SharedBlock second(block);
    EXPECT_EQ(second.claimSlot(), std::optional<int>(1));  // the old '2' is gone too
}

TEST_F(SharedBlockTest, ScheduleCounterStopsAt255AndIsShared) {
    platform::SharedBlock mine(block);
    ASSERT_TRUE(mine.claimSlot());
    platform::SharedBlock other(block);
    for (int i = 0; i < 300; ++i) mine.incrementScheduleCounter();
    EXPECT_EQ(other.scheduleCounter(), 255);
    EXPECT_EQ(other.claimSlot(), std::optional<int>(1));  // the counter byte is no slot
}

TEST_F(SharedBlockTest, ReleaseTwiceKeepsAnotherCopysNewBlock) {
    platform::SharedBlock first(block);
    ASSERT_EQ(first.claimSlot(), std::optional<int>(0));
    first.release();  // the last copy: the block is gone
    platform::SharedBlock later(block);
    ASSERT_EQ(later.claimSlot(), std::optional<int>(0));
    first.release();  // must not remove the block that `later` now holds
    EXPECT_TRUE(test::hostFileExists(shmFile(block)));
}

}  // namespace

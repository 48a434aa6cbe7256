// The instance block across real processes: each running copy is the
// slot holder helper on a block name of the test's own, so no real
// program's block is touched.
#include "platform/shared_block.h"

#include "support/running_copy.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <string>

namespace {

using test::uniqueBlockName;

// The host files of the block and its lock file.
std::string shmFile(const std::string& name) { return "/dev/shm/" + name + "-" + std::to_string(geteuid()); }

// One running copy of the program, claiming a slot when it starts.
struct RunningCopy : test::RunningCopy {
    RunningCopy(const std::string& block, const test::TempDir& dir, const std::string& name)
        : test::RunningCopy("platform_slot_holder", block, dir.path(), name) {}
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

// Instance slots across real processes: each running copy of the helper
// constructs a document on a block of the test's own.
#include "doc_fixture.h"

#include "doc/pkd_doc.h"
#include "platform/shared_block.h"
#include "support/running_copy.h"

#include <unistd.h>

#include <filesystem>
#include <memory>
#include <optional>

namespace {

using test::uniqueBlockName;

// One running copy of the helper, which constructs a document on the block.
struct RunningCopy : test::RunningCopy {
    RunningCopy(const std::string& block, const std::string& dir, const std::string& name)
        : test::RunningCopy("doc_instance_helper", block, dir, name) {}
};

using InstanceSlotTest = test::DocFixture;

TEST_F(InstanceSlotTest, EndedSlotIsNotReusedWhileTheBlockLives) {
    const std::string block = uniqueBlockName();
    RunningCopy first(block, prog.path(), "first");
    ASSERT_EQ(first.slot(), 0);
    RunningCopy second(block, prog.path(), "second");
    ASSERT_EQ(second.slot(), 1);
    first.stop();
    RunningCopy third(block, prog.path(), "third");
    EXPECT_EQ(third.slot(), 2);  // slot 0 holds '2' now
    second.stop();
    third.stop();
    // The last copy removed the block: the next one starts afresh.
    RunningCopy fresh(block, prog.path(), "fresh");
    EXPECT_EQ(fresh.slot(), 0);
}

TEST_F(InstanceSlotTest, FullBlockNeverClaimsTheScheduleCounter) {
    const std::string block = uniqueBlockName();
    std::vector<std::unique_ptr<platform::SharedBlock>> copies;
    for (int i = 0; i < 255; ++i) {
        copies.push_back(std::make_unique<platform::SharedBlock>(block));
        ASSERT_EQ(copies.back()->claimSlot(), std::optional<int>(i));
    }
    CPkdDoc doc(&ui, block);
    EXPECT_EQ(doc.inst_no, 0);  // no slot left: runs as slot 0
    EXPECT_EQ(copies[0]->scheduleCounter(), 0);
}

}  // namespace

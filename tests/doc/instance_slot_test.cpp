// Instance slots across real processes: each running copy of the helper
// constructs a document on a block of the test's own.
#include "doc_fixture.h"

#include "doc/pkd_doc.h"
#include "platform/shared_block.h"
#include "support/run_process.h"

#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <optional>
#include <random>
#include <thread>

namespace {

// One running copy: started on a thread (runProcess waits for its end),
// stopped by creating its stop file.
class RunningCopy {
public:
    RunningCopy(const std::string& block, const std::string& dir, const std::string& name)
        : m_ready(dir + "/" + name + ".ready"), m_stop(dir + "/" + name + ".stop") {
        m_thread = std::thread([this, block] {
            m_result = test::runProcess({test::helperProgram("doc_instance_helper"), block, m_ready, m_stop});
        });
    }
    ~RunningCopy() { stop(); }

    // The slot the copy claimed, once it reported it; -1 when it never did.
    int slot() const {
        for (int i = 0; i < 3000 && !test::hostFileExists(m_ready); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::string text = test::readHostFile(m_ready);
        return text.empty() ? -1 : std::stoi(text);
    }
    void stop() {
        if (!m_thread.joinable()) return;
        test::writeHostFile(m_stop, "");
        m_thread.join();
        EXPECT_EQ(m_result.exitCode, 0);
    }

private:
    std::string m_ready;
    std::string m_stop;
    std::thread m_thread;
    test::ProcessResult m_result;
};

std::string uniqueBlockName() {
    std::random_device rd;
    return "duopan-test-" + std::to_string(getpid()) + "-" + std::to_string(rd());
}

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

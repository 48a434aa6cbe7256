// Copies of the program on one settings folder, as real processes: a
// forked child stands for a second copy that holds its place and either
// ends normally or is killed.
#include "platform/running_copies.h"

#include "support/holding_child.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <memory>

namespace {

using platform::RunningCopies;

struct OtherCopy : test::HoldingChild {
    explicit OtherCopy(const std::string& folder)
        : test::HoldingChild([&folder](const std::function<void()>& hold) {
              // Built inside the child, so the place belongs to that process. It lives until hold
              // returns and is then given up by its destructor; a killed child never gets that
              // far.
              RunningCopies copy(folder);
              hold();
          }) {}
};

// Whether the work ran, and that whileAlone says so.
bool ranAlone(const RunningCopies& copy) {
    // Starts false, so work that is refused and work that silently did not run look the same to
    // the caller, and the check below tells them apart.
    bool ran = false;
    const bool said = copy.whileAlone([&] { ran = true; });
    EXPECT_EQ(said, ran);
    return ran;
}

TEST(RunningCopies, AnotherCopyHoldsTheWorkBackUntilItEndsOrDies) {
    test::TempDir settings;
    RunningCopies self(settings.path());
    EXPECT_TRUE(ranAlone(self));

    OtherCopy ending(settings.path());
    ASSERT_GT(ending.pid(), 0);
    // The same object is asked again after each change, so a refusal must not stick.
    EXPECT_FALSE(ranAlone(self));
    ending.release();
    EXPECT_TRUE(ranAlone(self)) << "the other copy ended normally";

    OtherCopy killed(settings.path());
    ASSERT_GT(killed.pid(), 0);
    EXPECT_FALSE(ranAlone(self));
    killed.kill();
    EXPECT_TRUE(ranAlone(self)) << "a killed copy counts as gone at once";

    test::TempDir elsewhere;
    OtherCopy onAnotherFolder(elsewhere.path());
    EXPECT_TRUE(ranAlone(self)) << "copies on other settings folders do not count";
}

TEST(RunningCopies, TwoCopiesInOneProcessCountAsTwo) {
    test::TempDir settings;
    // On the heap so that the first copy can end while the second lives on. Locks owned by a whole
    // process, like fcntl record locks, would not keep these two apart.
    auto first = std::make_unique<RunningCopies>(settings.path());
    RunningCopies second(settings.path());
    EXPECT_FALSE(ranAlone(*first));
    EXPECT_FALSE(ranAlone(second));
    first.reset();
    EXPECT_TRUE(ranAlone(second)) << "the last one left";
}

TEST(RunningCopies, WithoutALockFileTheWorkRuns) {
    if (geteuid() == 0) GTEST_SKIP() << "root writes into read-only folders";
    test::TempDir settings;
    // Must come before the copy is built, so that no lock file can be created in the folder.
    ASSERT_EQ(chmod(settings.path().c_str(), 0555), 0);
    RunningCopies self(settings.path());
    EXPECT_TRUE(ranAlone(self));
    chmod(settings.path().c_str(), 0755);
}

}  // namespace

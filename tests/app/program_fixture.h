#pragma once
// For tests that run the whole program: a fresh home folder (drive C:) and
// program folder, the drives read again around the test, and the working
// folder the list rebuilds change into left again.

#include "platform/drive_table.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace test {

class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override { platform::reloadDrives(); }
    void TearDown() override { EXPECT_EQ(::chdir("/"), 0); }
    // Destroyed last: the drives follow the restored home folder again.
    struct DrivesAfterwards {
        ~DrivesAfterwards() { platform::reloadDrives(); }
    } drivesAfterwards;
    TempDir home, prog;
    ScopedEnv homeEnv{"HOME", home.path()};
    ScopedEnv progEnv{"DUOPAN_HOME", prog.path()};
};

}  // namespace test

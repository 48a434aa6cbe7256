#pragma once
// The real program's surroundings for end-to-end tests: drive C: is a fresh
// home folder, the program folder a fresh folder of its own, and both are
// given back (with the drives and the working folder) after the test.

#include "platform/drive_table.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <unistd.h>

namespace test {

class ProgramFixture : public ::testing::Test {
protected:
    void SetUp() override { platform::reloadDrives(); }
    void TearDown() override {
        // The rebuild changes into the folders it reads; they go with the test.
        EXPECT_EQ(::chdir("/"), 0);
    }
    // Destroyed last: the drives follow the restored home folder again.
    struct DrivesAfterwards {
        ~DrivesAfterwards() { platform::reloadDrives(); }
    } drivesAfterwards;
    TempDir home, prog;
    ScopedEnv homeEnv{"HOME", home.path()};
    ScopedEnv progEnv{"DUOPAN_HOME", prog.path()};
};

}  // namespace test

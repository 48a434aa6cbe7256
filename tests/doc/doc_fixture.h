#pragma once
// A program folder of its own for each document test ($DUOPAN_HOME), and
// scripted UI services whose unexpected boxes fail the test.

#include "platform/drive_table.h"
#include "platform/host_path.h"
#include "platform/large_buffer.h"
#include "platform/scripted_ui_services.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>

namespace test {

// Makes `buffer` a fresh block of exactly `bytes` and a zero byte.
inline void holdText(platform::LargeBuffer& buffer, std::string_view bytes) {
    buffer.release();
    buffer.grow(bytes.size() + 1);
    std::copy(bytes.begin(), bytes.end(), buffer.begin());
}

class DocFixture : public ::testing::Test {
protected:
    TempDir prog;
    ScopedEnv progEnv{"DUOPAN_HOME", prog.path()};
    platform::ScriptedUiServices ui;

    void SetUp() override {
        platform::reloadDrives();
        ui.onUnexpected = [](const platform::ScriptedUiServices::Box& box) {
            ADD_FAILURE() << "unexpected message box: " << box.text;
        };
    }
    void TearDown() override { platform::reloadDrives(); }

    // Host path of a settings file in the program folder.
    std::string progFile(const std::string& name) const { return prog / name; }
};

// With a folder of test files, named by system paths.
class DocFilesFixture : public DocFixture {
protected:
    TempDir files;
    const std::string dir = platform::toSystemPath(files.path());

    // A file in the test folder; returns its system path.
    std::string makeFile(const std::string& name, const std::string& data) {
        writeHostFile(files / name, data);
        return dir + "\\" + name;
    }
};

}  // namespace test

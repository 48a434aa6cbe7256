#pragma once
// Drive C: as a fresh temporary folder for the file service tests, with a
// program folder of its own.

#include "platform/drive_table.h"
#include "platform/error_codes.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

namespace test {

class DriveC : public ::testing::Test {
protected:
    TempDir home, prog;
    ScopedEnv homeEnv{"HOME", home.path()};
    ScopedEnv progEnv{"DUOPAN_HOME", prog.path()};

    void SetUp() override { platform::reloadDrives(); }
    void TearDown() override { platform::reloadDrives(); }

    // The system path of a name relative to C:'s root.
    static std::string sys(const std::string& name) { return "C:\\" + name; }
};

// Sets a host entry's modification time (and access time) to `seconds`,
// not following a link.
inline void setHostTime(const std::string& path, std::int64_t seconds) {
    const timespec t[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
    utimensat(AT_FDCWD, path.c_str(), t, AT_SYMLINK_NOFOLLOW);
}

inline struct stat hostStat(const std::string& path) {
    struct stat st {};
    lstat(path.c_str(), &st);
    return st;
}

// The names in a host folder, sorted, so a test sees a stray temporary file.
inline std::vector<std::string> hostNames(const std::string& folder) {
    std::vector<std::string> out;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (std::string_view(e->d_name) != "." && std::string_view(e->d_name) != "..")
                out.push_back(e->d_name);
        closedir(d);
    }
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace test

#pragma once
// Whether a benchmark's peer program is installed, and whether a cached
// input it made earlier is there.

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <string_view>

namespace bench {

// True when `program` is an executable in a folder of PATH.
inline bool onPath(const char* program) {
    const char* path = std::getenv("PATH");
    for (std::string_view rest = path ? path : ""; !rest.empty();) {
        const std::size_t colon = rest.find(':');
        const std::string dir(rest.substr(0, colon));
        if (::access((dir + "/" + program).c_str(), X_OK) == 0) return true;
        rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
    }
    return false;
}

// True when `path` is a file that is not empty.
inline bool nonEmptyFile(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

}  // namespace bench

#pragma once
// Whole-file reads and writes.

#include <string>
#include <string_view>

namespace platform {

// Reads the host file whole into `out`; 0 or the Windows error code.
int readWholeHostFile(const std::string& hostPath, std::string& out);

}  // namespace platform

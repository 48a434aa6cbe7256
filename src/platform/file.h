#pragma once
// Whole-file reads and writes.

#include <string>
#include <string_view>

namespace platform {

// Reads the host file whole into `out`; 0 or the Windows error code.
int readWholeHostFile(const std::string& hostPath, std::string& out);

// Writes `data` as the whole file at the system path: a temporary file
// beside the target is written, flushed to disk and renamed over the
// target, so a crash or a full disk never leaves half a file. `mode` gives
// the permission bits of the written file (0600 for files holding secrets).
// 0 or the Windows error code; on failure the target is unchanged and the
// temporary file is gone.
int writeFileAtomic(std::string_view systemPath, std::string_view data, unsigned mode = 0644);

}  // namespace platform

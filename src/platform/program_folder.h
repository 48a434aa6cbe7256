#pragma once
// The program folder: where the settings files, "TMP" and "TMP\BACKUP" live.
// $DUOPAN_HOME when set, else the home folder's ".duopan" ("C:\.duopan").
// It is created on first use. The executable itself lives elsewhere.

#include <string>

namespace platform {

// Host path of the program folder, created if missing.
std::string programFolderHost();

// The program folder in system form, without a trailing backslash.
std::string programFolder();

}  // namespace platform

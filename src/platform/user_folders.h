#pragma once
// The user's own folders, which the system names as on Windows
// ("C:\Users\<user>\Desktop\"), are the XDG user folders of the host:
// the entries of $XDG_CONFIG_HOME/user-dirs.dirs (~/.config when unset),
// else the English name under the home folder. Also the user's and the
// computer's names. All paths and names here are host (UTF-8) text.

#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace platform {

enum class UserFolder { Desktop, Documents, Pictures, Music, Videos, Downloads };

// Host path of the folder, without a trailing '/'. The folder need not exist.
std::string userFolderHost(UserFolder folder);

// When the system path is "C:\Users\<user>\<folder>" (letters in any case)
// followed by '\' or its end, where <user> is the user's name and <folder>
// the Windows name of a user folder ("Desktop", "Documents", "Pictures",
// "Music", "Videos", "Downloads"): the folder's host path and the rest of
// the path after the folder name (empty, or starting with '\'), a view
// into `systemPath`. The system form of that rest is left to the caller.
std::optional<std::pair<std::string, std::string_view>> splitUserFolderPath(
    std::string_view systemPath);

// The login name of the process's user (the password database, else $USER).
std::string userName();

// The host name of the machine.
std::string computerName();

}  // namespace platform

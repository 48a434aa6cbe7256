#pragma once
// A share mounted by the desktop, so that its folders are host folders and
// every file operation works on them as on a local folder: the mount point
// the desktop's SMB mount gives a share, and asking the desktop to mount
// one with `gio mount`. Paths are UNC system paths ("\\srv\share").

#include "platform/smb_context.h"

#include <string>

namespace platform {

// The host folder the desktop has mounted the share of `unc` on: a folder
// "smb-share:server=<srv>,share=<share>[,...]" under the gvfs folder of
// the user's runtime folder ($XDG_RUNTIME_DIR, else /run/user/<uid>);
// names are compared without case. "" when there is none.
std::string desktopShareMount(const std::string& unc);

// Runs `gio mount smb://srv/share` (found on PATH; an argument vector, no
// shell) with the login: a guest mounts anonymously, a user's name and
// password are answered on gio's standard input, never put on its command
// line or in its environment. Waits at most netOptions().timeoutMs. The
// mount point when the share is mounted afterwards, else "" (no gio, gio
// failed, or no mount point appeared).
std::string mountShareOnDesktop(const std::string& unc, const SmbLogin& login);

}  // namespace platform

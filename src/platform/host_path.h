#pragma once
// Windows-style system paths to host paths and back.
//
// "C:\dir\a.txt" becomes the host path of drive C: plus "dir/a.txt"; each
// component is converted from CP932 to UTF-8, and a shown replacement form
// (see shown_name.h) is resolved to the exact host entry it stands for, or
// to the host name it was handed out for when no such entry exists yet.
// '\' and '/' both separate components, but only at character starts: a
// trail byte 0x5C is part of its character. A relative path stays relative
// (the OS resolves it against the working folder, as Windows does); a path
// starting with one backslash is taken from the root of the current drive.
// "\\server\share" paths are reached only through a connected drive letter.
// The user's folders "C:\Users\<user>\Desktop" and the like are the
// host's XDG user folders (user_folders.h).

#include <string>
#include <string_view>

namespace platform {

struct HostPath {
    int error = 0;      // 0; 3 path not found (no such drive, a pseudo-drive, a UNC
                        // path); 123 invalid name (a '?' that is no shown form)
    std::string path;   // the host path when error is 0
    explicit operator bool() const { return error == 0; }
};

HostPath toHostPath(std::string_view systemPath);

// The system form of a host path: absolute paths through the drive table
// ("/home/u/a.txt" is "C:\a.txt" when C: is /home/u), a drive root as
// "C:\"; relative paths keep their form with backslashes. Names are shown
// as shownName() shows them. An absolute path outside every drive comes
// back with its components converted but no letter.
std::string toSystemPath(std::string_view hostPath);

// Drive letter of a system path ("C:..." gives 'C'), or 0.
char driveLetterOf(std::string_view systemPath);

// The process's working folder, in system form.
std::string currentDirectory();
// Changes the working folder; the Windows error code, 0 on success.
int setCurrentDirectory(std::string_view systemPath);

}  // namespace platform

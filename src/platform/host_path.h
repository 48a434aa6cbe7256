#pragma once
// Windows-style system paths to host paths and back.
//
// "C:\dir\a.txt" becomes the host path of drive C: plus "dir/a.txt"; each
// component is converted from CP932 to UTF-8, and a shown replacement form
// (see shown_name.h) is resolved to the exact host entry it stands for, or
// to the host name it was handed out for when no such entry exists yet.
// '\' and '/' both separate components, but only at character starts: a
// trail byte 0x5C is part of its character. "." and ".." are read from the
// text, as Windows reads them, before any name is looked up, and ".."
// never goes above the drive's root. A relative path is taken from the
// working folder, and may climb no further than the root of the drive
// that holds it; a path starting with one backslash is taken from the root
// of that drive. "\\server\share" paths are reached only through a
// connected drive letter. The user's folders "C:\Users\<user>\Desktop"
// and the like are the host's XDG user folders (user_folders.h), also when
// ".." leads into one ("C:\Users\<user>\Desktop\..\Documents").
//
// Every component must stay one host name: a path holding a NUL byte, a
// component that is no valid CP932 or whose host name would hold '/' or be
// a folder link, is refused, so that no text can reach another file than
// the one it names.

#include <string>
#include <string_view>

namespace platform {

struct HostPath {
    int error = 0;      // 0; 3 path not found (no such drive, a pseudo-drive, a UNC
                        // path, no working folder); 123 invalid name (a NUL, a '?'
                        // that is no shown form, a component refused as above)
    std::string path;   // the host path when error is 0
    explicit operator bool() const { return error == 0; }
};

HostPath toHostPath(std::string_view systemPath);

// Where an operation on the entry a system path names acts: its host path
// with the folders on the way resolved to their real places (links
// followed) and the last component kept, so that a link there is the link
// itself. 3 when a folder on the way is missing.
HostPath resolvedHostPath(std::string_view systemPath);

// The system form of a host path: absolute paths through the drive table
// ("/home/u/a.txt" is "C:\a.txt" when C: is /home/u), a drive root as
// "C:\"; relative paths keep their form with backslashes. Names are shown
// as shownName() shows them; "." and ".." stay the links they are. An absolute path outside every drive comes
// back with its components converted but no letter.
std::string toSystemPath(std::string_view hostPath);

// Drive letter of a system path ("C:..." gives 'C'), or 0.
char driveLetterOf(std::string_view systemPath);

// The process's working folder, in system form.
std::string currentDirectory();
// Changes the working folder; the Windows error code, 0 on success.
int setCurrentDirectory(std::string_view systemPath);

}  // namespace platform

#pragma once
// A folder's entries by name and kind only, for a walk that opens each
// file itself and takes its size from the open file (the search in
// files): the folder listing's entry kinds are used as they are, so only
// a link, or an entry of a file system that gives no kinds, is stat'ed.
// The names come in the file finder's order (file_find.h), shown names
// with the host names to open them by; "." and ".." are left out.

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>

namespace platform {

struct ScannedEntry {
    enum class Kind {
        File,          // a regular file, or a link to one
        Folder,        // a folder that is no link
        LinkedFolder,  // a link to a folder
        Other,         // a FIFO, a device, a socket, a dangling link
    };
    std::string name;      // shown name (CP932)
    std::string hostName;  // the name on the host, to open it by
    Kind kind = Kind::Other;
};

class FolderScan {
public:
    FolderScan() = default;
    FolderScan(const FolderScan&) = delete;
    FolderScan& operator=(const FolderScan&) = delete;

    // Reads the entries of a folder given by its system path; false when
    // it cannot be read (error(): 3 no such folder, 5 no access, and the
    // others of errorFromErrno).
    bool Open(std::string_view folder);
    const std::vector<ScannedEntry>& entries() const { return m_entries; }
    // The open folder, for opening its entries by their host names
    // (openat); -1 when none is open.
    int folderDescriptor() const { return m_dir ? dirfd(m_dir.get()) : -1; }
    int error() const { return m_error; }

private:
    struct DirCloser {
        void operator()(DIR* d) const { closedir(d); }
    };
    std::unique_ptr<DIR, DirCloser> m_dir;
    int m_error = 0;
    std::vector<ScannedEntry> m_entries;
};

}  // namespace platform

/*
 * Reads one folder into a list of named, classified entries and sorts it. Each name gets its kind
 * from the directory entry itself, with a stat only for links and unknown types, and
 * folderNameOrder then decides the order from the host names. The folder stays open after a
 * successful Open, because folderDescriptor hands out its descriptor.
 */
#include "platform/folder_scan.h"

#include "platform/error_codes.h"
#include "platform/file_find.h"
#include "platform/host_path.h"
#include "platform/shown_name.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>

namespace platform {

namespace {

using Kind = ScannedEntry::Kind;

Kind kindOfMode(mode_t mode) {
    if (S_ISREG(mode)) return Kind::File;
    if (S_ISDIR(mode)) return Kind::Folder;
    return Kind::Other;
}

// A link is what it leads to; a dangling one leads nowhere.
Kind kindOfLink(int dirFd, const char* name) {
    struct stat st {};
    if (::fstatat(dirFd, name, &st, 0) != 0) return Kind::Other;
    const Kind target = kindOfMode(st.st_mode);
    return target == Kind::Folder ? Kind::LinkedFolder : target;
}

Kind kindOf(int dirFd, const dirent& e) {
    switch (e.d_type) {
    case DT_REG: return Kind::File;
    case DT_DIR: return Kind::Folder;
    case DT_LNK: return kindOfLink(dirFd, e.d_name);
    // Some file systems leave d_type unknown. The entry is then examined without following links,
    // so that a link to a folder still comes out as LinkedFolder, not Folder.
    case DT_UNKNOWN: {
        struct stat st {};
        if (::fstatat(dirFd, e.d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return Kind::Other;
        return S_ISLNK(st.st_mode) ? kindOfLink(dirFd, e.d_name) : kindOfMode(st.st_mode);
    }
    default: return Kind::Other;
    }
}

}  // namespace

bool FolderScan::Open(std::string_view folder) {
    // Cleared first, so a failed Open leaves no entries of an earlier folder behind.
    m_dir.reset();
    m_entries.clear();
    m_error = 0;
    const HostPath host = toHostPath(folder);
    if (!host) {
        m_error = host.error;
        return false;
    }
    m_dir.reset(::opendir(host.path.empty() ? "." : host.path.c_str()));
    if (!m_dir) {
        m_error = errorFromErrno(errno, true);
        return false;
    }
    const int dirFd = dirfd(m_dir.get());
    ShownNamer namer;
    while (const dirent* e = ::readdir(m_dir.get())) {
        const std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        m_entries.push_back({namer(name), std::string(name), kindOf(dirFd, *e)});
    }
    std::vector<std::string_view> hosts(m_entries.size());
    // The views borrow the host names inside m_entries, which must stay unmoved until the order is
    // computed.
    for (std::size_t i = 0; i < hosts.size(); ++i) hosts[i] = m_entries[i].hostName;
    std::vector<ScannedEntry> sorted;
    sorted.reserve(m_entries.size());
    for (const std::size_t i : folderNameOrder(hosts)) sorted.push_back(std::move(m_entries[i]));
    m_entries.swap(sorted);
    return true;
}

}  // namespace platform

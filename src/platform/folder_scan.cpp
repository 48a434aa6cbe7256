#include "platform/folder_scan.h"

#include "platform/error_codes.h"
#include "platform/host_path.h"
#include "platform/shown_name.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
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
    case DT_UNKNOWN: {
        struct stat st {};
        if (::fstatat(dirFd, e.d_name, &st, AT_SYMLINK_NOFOLLOW) != 0) return Kind::Other;
        return S_ISLNK(st.st_mode) ? kindOfLink(dirFd, e.d_name) : kindOfMode(st.st_mode);
    }
    default: return Kind::Other;
    }
}

char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The file finder's order: the host names with ASCII letters folded, then
// the host names themselves byte by byte.
bool comesBefore(std::string_view a, std::string_view b) {
    const auto folded = std::mismatch(a.begin(), a.end(), b.begin(), b.end(),
                                      [](char x, char y) { return foldAscii(x) == foldAscii(y); });
    if (folded.first != a.end() && folded.second != b.end()) {
        return static_cast<unsigned char>(foldAscii(*folded.first)) <
               static_cast<unsigned char>(foldAscii(*folded.second));
    }
    if (a.size() != b.size()) return a.size() < b.size();
    return a < b;
}

}  // namespace

bool FolderScan::Open(std::string_view folder) {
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
    std::sort(m_entries.begin(), m_entries.end(),
              [](const ScannedEntry& a, const ScannedEntry& b) { return comesBefore(a.hostName, b.hostName); });
    return true;
}

}  // namespace platform

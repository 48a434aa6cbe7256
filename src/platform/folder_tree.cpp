/*
 * Copies, deletes and checks whole folder trees by recursion, looking at each entry below the top
 * without following links. TreeCopy carries the first error and the identity of the target root
 * through its walk, while removeAt works from open folder descriptors. Copy and delete go on after
 * a failure and report the first error; the removability check changes nothing and stops at the
 * first obstacle. copyTree and deleteTree turn system paths into host paths and pass them to the
 * host forms.
 */
#include "platform/folder_tree.h"

#include "platform/error_codes.h"
#include "platform/file.h"
#include "platform/file_ops.h"
#include "platform/host_path.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <vector>

namespace platform {

namespace {

struct DirCloser {
    void operator()(DIR* d) const { closedir(d); }
};
using DirHandle = std::unique_ptr<DIR, DirCloser>;

// The entry names of an open folder, without "." and "..". Read whole
// before anything is changed, so removals cannot disturb the scan.
std::vector<std::string> entryNames(DIR* dir) {
    std::vector<std::string> names;
    while (dirent* e = readdir(dir)) {
        std::string_view n = e->d_name;
        if (n != "." && n != "..") names.emplace_back(n);
    }
    return names;
}

// One tree copy: the first error met, and the target root, which is never
// copied into itself when it lies inside the source.
class TreeCopy {
public:
    int run(const std::string& from, const std::string& to) {
        copyEntry(from, to);
        return m_error;
    }

private:
    // Later errors are dropped, and a kOk passed in is harmless, so results can be handed over
    // unchecked.
    void note(int err) {
        if (m_error == kOk) m_error = err;
    }

    void copyEntry(const std::string& from, const std::string& to) {
        struct stat st;
        if (lstat(from.c_str(), &st) != 0) return note(errorFromErrno(errno));
        // Copying /a to /a/b creates b before /a is listed, so b turns up among the names; its
        // device and inode match the recorded root and the walk leaves it out instead of
        // descending forever.
        if (m_haveRoot && st.st_dev == m_rootDev && st.st_ino == m_rootIno) return;
        if (S_ISLNK(st.st_mode)) return copyLink(from, to, st);
        if (S_ISDIR(st.st_mode)) return copyFolder(from, to, st);
        if (S_ISREG(st.st_mode)) return copyRegular(from, to, st);
        note(kErrorAccessDenied);
    }

    void copyRegular(const std::string& from, const std::string& to, const struct stat& st) {
        struct stat old;
        // Size and time to the nanosecond decide; the contents are not compared. A repeated copy
        // thus passes over what an earlier one finished.
        if (lstat(to.c_str(), &old) == 0 && S_ISREG(old.st_mode) && old.st_size == st.st_size &&
            old.st_mtim.tv_sec == st.st_mtim.tv_sec && old.st_mtim.tv_nsec == st.st_mtim.tv_nsec)
            return;
        note(copyHostFile(from, to, false));
    }

    void copyLink(const std::string& from, const std::string& to, const struct stat& st) {
        // readlink cuts a long target silently, hence the spare byte: for a size of 5 the buffer
        // holds 6, and a result of 6 means the link grew since lstat.
        std::string target(static_cast<std::size_t>(st.st_size) + 1, '\0');
        ssize_t n = readlink(from.c_str(), target.data(), target.size());
        if (n < 0 || static_cast<std::size_t>(n) >= target.size()) return note(kErrorAccessDenied);
        target.resize(static_cast<std::size_t>(n));
        if (symlink(target.c_str(), to.c_str()) != 0) {
            // A link already there with the same text counts as copied. The spare byte keeps a
            // longer target that merely starts alike from matching.
            std::string old(target.size() + 1, '\0');
            bool same = errno == EEXIST && readlink(to.c_str(), old.data(), old.size()) == n &&
                        old.compare(0, target.size(), target) == 0;
            if (!same) return note(errno == EEXIST ? kErrorAlreadyExists : errorFromErrno(errno, true));
        }
        const timespec times[2] = {st.st_atim, st.st_mtim};
        utimensat(AT_FDCWD, to.c_str(), times, AT_SYMLINK_NOFOLLOW);
    }

    void copyFolder(const std::string& from, const std::string& to, const struct stat& st) {
        // Created with full owner access so that entries can be written into it even when the
        // source folder is read-only; the real bits follow after the children.
        if (mkdir(to.c_str(), 0700) != 0) {
            struct stat old;
            if (errno != EEXIST) return note(errorFromErrno(errno, true));
            // lstat, so a link to a folder at the target is refused rather than merged through.
            if (lstat(to.c_str(), &old) != 0 || !S_ISDIR(old.st_mode)) return note(kErrorAlreadyExists);
        }
        // Only the outermost folder is recorded, and before any entry is visited, since copyEntry
        // compares each one with it.
        if (!m_haveRoot) {
            struct stat root;
            if (lstat(to.c_str(), &root) != 0) return note(errorFromErrno(errno, true));
            m_rootDev = root.st_dev;
            m_rootIno = root.st_ino;
            m_haveRoot = true;
        }
        DirHandle dir(opendir(from.c_str()));
        if (!dir) return note(errorFromErrno(errno, true));
        std::vector<std::string> names = entryNames(dir.get());
        // Closed before the recursion, so a deep tree does not hold one descriptor per level.
        dir.reset();
        for (const std::string& name : names) copyEntry(from + "/" + name, to + "/" + name);
        // The folder's own time last: copying into it changed it.
        if (chmod(to.c_str(), st.st_mode & 07777) != 0) note(errorFromErrno(errno));
        const timespec times[2] = {st.st_atim, st.st_mtim};
        if (utimensat(AT_FDCWD, to.c_str(), times, 0) != 0) note(errorFromErrno(errno));
    }

    int m_error = kOk;
    bool m_haveRoot = false;
    dev_t m_rootDev = 0;
    ino_t m_rootIno = 0;
};

// Removes the entry `name` of the folder open as `parentFd`, a folder with
// all in it, opened without following links.
int removeAt(int parentFd, const char* name, ReadOnlyFiles readOnly) {
    struct stat st;
    if (fstatat(parentFd, name, &st, AT_SYMLINK_NOFOLLOW) != 0) return errorFromErrno(errno);
    if (!S_ISDIR(st.st_mode)) {
        // Checked here because unlinking needs write access to the folder only, so the host would
        // remove a read-only file without complaint.
        if (readOnly == ReadOnlyFiles::Keep && isReadOnlyEntry(st.st_mode)) return kErrorAccessDenied;
        return unlinkat(parentFd, name, 0) == 0 ? kOk : errorFromErrno(errno);
    }
    int err = kOk;
    // O_NOFOLLOW makes the open fail if the folder was replaced by a link after the status was
    // read.
    int fd = openat(parentFd, name, O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    DirHandle dir(fd < 0 ? nullptr : fdopendir(fd));
    if (!dir) {
        err = errorFromErrno(errno, true);
        // fdopendir takes over the descriptor only on success; after a failure it is still ours to
        // close.
        if (fd >= 0) close(fd);
    } else {
        for (const std::string& child : entryNames(dir.get())) {
            int e = removeAt(dirfd(dir.get()), child.c_str(), readOnly);
            if (err == kOk) err = e;
        }
    }
    dir.reset();
    // Tried even after an error, as an unreadable folder may be empty. With Keep, a folder holding
    // one read-only file loses its other files, this call fails as not empty, and the earlier
    // access-denied code is kept.
    if (unlinkat(parentFd, name, AT_REMOVEDIR) != 0 && err == kOk) err = errorFromErrno(errno, true);
    return err;
}

// Whether the sticky bit of a folder lets this process remove `entry`
// from it: only its owner, the folder's owner or root may.
bool stickyAllows(const struct stat& folder, const struct stat& entry) {
    const uid_t me = geteuid();
    return !(folder.st_mode & S_ISVTX) || me == 0 || me == entry.st_uid || me == folder.st_uid;
}

// Whether entries can be removed from the folder `path` (with status `st`):
// writable and searchable, and every entry allowed by the sticky rule and
// removable in turn.
int checkEntriesRemovable(const std::string& path, const struct stat& st) {
    DirHandle dir(opendir(path.c_str()));
    if (!dir) return errorFromErrno(errno, true);
    const std::vector<std::string> names = entryNames(dir.get());
    dir.reset();
    // An empty folder needs no write access of its own, since removing it changes only its parent.
    if (names.empty()) return kOk;
    // access asks the kernel, so a read-only mount is noticed too, which the mode bits would not
    // show.
    if (access(path.c_str(), W_OK | X_OK) != 0) return errorFromErrno(errno, true);
    for (const std::string& name : names) {
        const std::string child = path + "/" + name;
        struct stat entry;
        if (lstat(child.c_str(), &entry) != 0) return errorFromErrno(errno);
        if (!stickyAllows(st, entry)) return kErrorAccessDenied;
        // The child's own status goes along, because the sticky rule for its entries depends on
        // that folder's owner and mode.
        if (S_ISDIR(entry.st_mode))
            if (int err = checkEntriesRemovable(child, entry)) return err;
    }
    return kOk;
}

}  // namespace

int copyHostTree(const std::string& from, const std::string& to) { return TreeCopy().run(from, to); }

int deleteHostTree(const std::string& path, ReadOnlyFiles readOnly) {
    return removeAt(AT_FDCWD, path.c_str(), readOnly);
}

int checkHostTreeRemovable(const std::string& path) {
    const std::string folder = hostFolderOf(path);
    struct stat st, parent;
    if (lstat(path.c_str(), &st) != 0) return errorFromErrno(errno);
    // The parent is examined through links, unlike the entry, because removal happens in the
    // folder the path really leads to.
    if (stat(folder.c_str(), &parent) != 0 || access(folder.c_str(), W_OK | X_OK) != 0)
        return errorFromErrno(errno, true);
    if (!stickyAllows(parent, st)) return kErrorAccessDenied;
    return S_ISDIR(st.st_mode) ? checkEntriesRemovable(path, st) : kOk;
}

int copyTree(std::string_view from, std::string_view to) {
    HostPath a = toHostPath(from), b = toHostPath(to);
    if (!a) return a.error;
    if (!b) return b.error;
    // The folder named is copied even when it is reached through a link.
    std::unique_ptr<char, void (*)(void*)> source(realpath(a.path.c_str(), nullptr), std::free);
    struct stat st;
    if (!source || stat(source.get(), &st) != 0) return errorFromErrno(errno, true);
    // A single file is refused here, although copyHostTree would accept one.
    if (!S_ISDIR(st.st_mode)) return kErrorPathNotFound;
    return copyHostTree(source.get(), b.path);
}

int deleteTree(std::string_view path, ReadOnlyFiles readOnly) {
    HostPath hp = toHostPath(path);
    if (!hp) return hp.error;
    return deleteHostTree(hp.path, readOnly);
}

}  // namespace platform

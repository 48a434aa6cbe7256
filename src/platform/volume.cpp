/*
 * Answers drive questions about a system path: free space, drive type, file system and label. Type
 * and label queries first resolve the path to an existing host folder, then look up its volume by
 * device number in the kernel's mount table, and classify or label what they found. When the table
 * has no entry for the device, a partly filled entry built from statfs takes its place, so later
 * steps must cope with empty fields. The parsers and lookup rules work on text and tables passed
 * in, apart from the system calls. No state is kept between calls; the mount table is read afresh
 * each time.
 */
#include "platform/volume.h"
#include "platform/hex_digit.h"

#include "platform/encoding.h"
#include "platform/error_codes.h"
#include "platform/file.h"
#include "platform/host_path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <sys/sysmacros.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

namespace platform {

namespace {

constexpr const char* kLabelFolder = "/dev/disk/by-label";

// The mount table's "\040" escapes.
std::string decodeOctal(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        // Three characters must follow the backslash, and a first digit of at most 3 keeps the
        // value within a byte (\377 is 255). Anything else is copied unchanged.
        if (s[i] == '\\' && s.size() - i > 3 && s[i + 1] >= '0' && s[i + 1] <= '3' &&
            s[i + 2] >= '0' && s[i + 2] <= '7' && s[i + 3] >= '0' && s[i + 3] <= '7') {
            // "\040" gives 0*64 + 4*8 + 0 = 32, a space.
            out += static_cast<char>((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

// udev's "\x20" escapes in link names.
std::string decodeHex(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && s.size() - i > 3 && s[i + 1] == 'x' && platform::hexDigitValue(s[i + 2]) >= 0 &&
            platform::hexDigitValue(s[i + 3]) >= 0) {
            out += static_cast<char>(platform::hexDigitValue(s[i + 2]) * 16 + platform::hexDigitValue(s[i + 3]));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

// realpath allocates the result with malloc, hence the free deleter. A path that cannot be
// resolved gives an empty string, which the callers take as failure.
std::string resolved(const std::string& hostPath) {
    std::unique_ptr<char, void (*)(void*)> p(realpath(hostPath.c_str(), nullptr), std::free);
    return p ? std::string(p.get()) : std::string();
}

// The resolved host folder of a system path, or empty.
std::string hostFolder(std::string_view path) {
    HostPath hp = toHostPath(path);
    if (!hp) return {};
    std::string real = resolved(hp.path);
    struct stat st;
    // A plain file is refused too, so getDriveType answers DRIVE_NO_ROOT_DIR for one.
    if (real.empty() || stat(real.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    return real;
}

// Whether a host folder is the root of its file system.
bool isMountRoot(const std::string& folder) {
    struct stat st, parent;
    if (stat(folder.c_str(), &st) != 0 || stat((folder + "/..").c_str(), &parent) != 0) return false;
    // Above a mount root ".." lies on another device. The root folder "/" is its own parent, so
    // there the equal inode tells.
    return st.st_dev != parent.st_dev || st.st_ino == parent.st_ino;
}

// The volume holding a resolved host folder, by its device number.
MountEntry volumeOf(const std::string& folder) {
    struct stat st;
    if (stat(folder.c_str(), &st) != 0) return {};
    std::string text;
    readWholeHostFile("/proc/self/mountinfo", text);
    const std::vector<MountInfoEntry> table = parseMountInfo(text);
    // The pointer leads into the local table, so the entry is copied out before the table goes.
    if (const MountEntry* m = mountOfDevice(table, major(st.st_dev), minor(st.st_dev), folder)) return *m;
    // The device stays empty here, so labelOfDevice finds nothing for it, and the type stays empty
    // when statfs fails or its number is not in fileSystemName's table.
    MountEntry guessed;
    struct statfs fs;
    if (statfs(folder.c_str(), &fs) == 0) guessed.type = fileSystemName(static_cast<unsigned long>(fs.f_type));
    if (isMountRoot(folder)) guessed.mountPoint = folder;
    return guessed;
}

// The label of the device with this number, from the links of
// /dev/disk/by-label, or by the device's path.
std::string labelOfVolume(const std::string& folder, const MountEntry& volume) {
    struct stat st;
    if (stat(folder.c_str(), &st) != 0) return {};
    // A missing folder leaves the pointer null; the loop is then skipped and the lookup by device
    // path still runs.
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(kLabelFolder), closedir);
    while (dir) {
        dirent* e = readdir(dir.get());
        if (!e) break;
        struct stat device;
        const std::string link = std::string(kLabelFolder) + "/" + e->d_name;
        // stat follows the link to the device node. Its st_rdev is the number the node stands for,
        // which is what st_dev reports for files on that device.
        if (e->d_name[0] != '.' && stat(link.c_str(), &device) == 0 && S_ISBLK(device.st_mode) &&
            device.st_rdev == st.st_dev)
            return decodeHex(e->d_name);
    }
    // Some file systems, such as btrfs, report an st_dev that belongs to no block device; only the
    // source path from the mount table can match those.
    return labelOfDevice(volume.device, kLabelFolder);
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

// Whether the mount point holds the path: the folder itself or one below it.
bool holds(std::string_view mountPoint, std::string_view hostPath) {
    // The character after the prefix must be a slash, so "/mnt/a" holds "/mnt/a/b" but not
    // "/mnt/ab". "/" is tested apart because it already ends in its slash.
    return mountPoint == "/" || (startsWith(hostPath, mountPoint) &&
                                 (hostPath.size() == mountPoint.size() || hostPath[mountPoint.size()] == '/'));
}

}  // namespace

std::vector<MountEntry> parseMounts(std::string_view text) {
    std::vector<MountEntry> out;
    while (!text.empty()) {
        std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        std::string_view fields[3];
        for (std::string_view& f : fields) {
            std::size_t start = line.find_first_not_of(' ');
            if (start == std::string_view::npos) break;
            line.remove_prefix(start);
            std::size_t stop = line.find(' ');
            f = line.substr(0, stop);
            line.remove_prefix(stop == std::string_view::npos ? line.size() : stop);
        }
        // A blank line or one with fewer than three fields leaves the third empty and gives no
        // entry.
        if (fields[2].empty()) continue;
        // Decoding comes after the split, since a decoded space would otherwise cut a mount point
        // in two.
        out.push_back({decodeOctal(fields[0]), decodeOctal(fields[1]), decodeOctal(fields[2])});
    }
    return out;
}

// The result points into `mounts` and is valid only while that vector is unchanged; it is null
// when no entry holds the path.
const MountEntry* mountOf(const std::vector<MountEntry>& mounts, std::string_view hostPath) {
    const MountEntry* best = nullptr;
    for (const MountEntry& m : mounts) {
        const std::string& mp = m.mountPoint;
        if (holds(mp, hostPath) && (!best || mp.size() >= best->mountPoint.size())) best = &m;
    }
    return best;
}

std::vector<MountInfoEntry> parseMountInfo(std::string_view text) {
    std::vector<MountInfoEntry> out;
    while (!text.empty()) {
        const std::size_t end = text.find('\n');
        std::string_view line = text.substr(0, end);
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        std::vector<std::string_view> fields;
        while (!line.empty()) {
            const std::size_t start = line.find_first_not_of(' ');
            if (start == std::string_view::npos) break;
            line.remove_prefix(start);
            const std::size_t stop = line.find(' ');
            fields.push_back(line.substr(0, stop));
            line.remove_prefix(stop == std::string_view::npos ? line.size() : stop);
        }
        // id parent major:minor root mount-point options [optional...] - type source super-options
        std::size_t dash = 6;
        while (dash < fields.size() && fields[dash] != "-") ++dash;
        // The number of optional fields varies, so the type and source are found from the dash, at
        // index 6 or later. Without optional fields the type is field 7 and the source field 8;
        // one optional field moves each up by one.
        if (fields.size() < 5 || dash + 2 >= fields.size()) continue;
        MountInfoEntry e;
        // sscanf needs a terminated string, which a view into the line is not.
        const std::string number(fields[2]);
        if (std::sscanf(number.c_str(), "%u:%u", &e.major, &e.minor) != 2) continue;
        e.mount = {decodeOctal(fields[dash + 2]), decodeOctal(fields[4]), decodeOctal(fields[dash + 1])};
        out.push_back(std::move(e));
    }
    return out;
}

// The first pass finds the last entry of the device as a fallback, for when no listed mount point
// names the path. The second prefers the longest mount point holding the path, since bind mounts
// can give one device several entries. The result points into `table`.
const MountEntry* mountOfDevice(const std::vector<MountInfoEntry>& table, unsigned major, unsigned minor,
                                std::string_view hostPath) {
    const MountEntry* last = nullptr;
    for (const MountInfoEntry& e : table)
        if (e.major == major && e.minor == minor) last = &e.mount;
    if (!last) return nullptr;
    const MountEntry* best = nullptr;
    for (const MountInfoEntry& e : table) {
        const std::string& mp = e.mount.mountPoint;
        if (e.major == major && e.minor == minor && holds(mp, hostPath) && (!best || mp.size() >= best->mountPoint.size()))
            best = &e.mount;
    }
    return best ? best : last;
}

// driveTypeOf compares these names as text when the mount table had no entry, so the network and
// disc names must stay spelled as they are there.
std::string fileSystemName(unsigned long fsType) {
    static constexpr struct {
        unsigned long magic;
        const char* name;
    } kNames[] = {
        {0xEF53, "ext4"},        {0x01021994, "tmpfs"},  {0x58465342, "xfs"},       {0x9123683E, "btrfs"},
        {0x794C7630, "overlay"}, {0x6969, "nfs"},        {0xFF534D42, "cifs"},      {0xFE534D42, "smb3"},
        {0x517B, "smbfs"},       {0x9660, "iso9660"},    {0x15013346, "udf"},       {0x4D44, "vfat"},
        {0x5346544E, "ntfs"},    {0x2011BAB0, "exfat"},  {0x65735546, "fuse"},      {0x73717368, "squashfs"},
        {0x2FC12FC1, "zfs"},     {0x858458F6, "ramfs"},  {0xF2F52010, "f2fs"},
    };
    for (const auto& n : kNames)
        if (n.magic == fsType) return n.name;
    return {};
}

unsigned driveTypeOf(const MountEntry& m) {
    // The type is tested before the place, so a CIFS share mounted under /mnt/ is remote and a
    // disc under /media/ is a CD-ROM, not removable.
    for (const char* remote : {"cifs", "smb3", "smbfs", "nfs", "nfs4"})
        if (m.type == remote) return DRIVE_REMOTE;
    if (m.type == "iso9660" || m.type == "udf") return DRIVE_CDROM;
    if (startsWith(m.mountPoint, "/media/") || startsWith(m.mountPoint, "/mnt/")) return DRIVE_REMOVABLE;
    return DRIVE_FIXED;
}

std::string labelOfDevice(const std::string& device, const std::string& byLabelFolder) {
    // Sources that are no path, such as "tmpfs", have no device node and so no label.
    if (device.empty() || device[0] != '/') return {};
    std::string real = resolved(device);
    if (real.empty()) return {};
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(byLabelFolder.c_str()), closedir);
    if (!dir) return {};
    while (dirent* e = readdir(dir.get())) {
        std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
        // Both sides are resolved, so a device given through a symbolic link still matches.
        if (resolved(byLabelFolder + "/" + e->d_name) == real) return decodeHex(name);
    }
    return {};
}

int getDiskFreeSpace(std::string_view path, DiskSpace& out) {
    out = {};
    HostPath hp = toHostPath(path);
    if (!hp) return hp.error;
    struct statvfs vs;
    if (statvfs(hp.path.c_str(), &vs) != 0) return errorFromErrno(errno, true);
    // The block counts are in units of f_frsize; f_bsize stands in when that is 0.
    const std::uint64_t unit = vs.f_frsize ? vs.f_frsize : vs.f_bsize;
    // f_bavail leaves out the blocks reserved for root, so this can be less than totalFree. With
    // 1000 blocks of 4096 bytes it is 4096000; widening first keeps the product in 64 bits.
    out.freeToCaller = std::uint64_t(vs.f_bavail) * unit;
    out.total = std::uint64_t(vs.f_blocks) * unit;
    out.totalFree = std::uint64_t(vs.f_bfree) * unit;
    return kOk;
}

unsigned getDriveType(std::string_view path) {
    std::string folder = hostFolder(path);
    if (folder.empty()) return DRIVE_NO_ROOT_DIR;
    const MountEntry volume = volumeOf(folder);
    return volume.type.empty() ? DRIVE_UNKNOWN : driveTypeOf(volume);
}

int getVolumeInformation(std::string_view path, VolumeInfo& out) {
    out = {};
    std::string folder = hostFolder(path);
    if (folder.empty()) return kErrorPathNotFound;
    const MountEntry volume = volumeOf(folder);
    out.fileSystem = volume.type;
    // A folder inside a volume still succeeds and reports the file system, but its label stays
    // empty.
    if (isMountRoot(folder)) out.label = utf8ToSjis(labelOfVolume(folder, volume));
    return kOk;
}

// The path is checked first, so a bad one reports path not found rather than access denied.
int setVolumeLabel(std::string_view path, std::string_view) {
    return hostFolder(path).empty() ? kErrorPathNotFound : kErrorAccessDenied;
}

}  // namespace platform

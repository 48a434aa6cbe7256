#include "platform/volume.h"

#include "platform/encoding.h"
#include "platform/error_codes.h"
#include "platform/file.h"
#include "platform/host_path.h"

#include <dirent.h>
#include <sys/stat.h>
#include <sys/statvfs.h>

#include <cerrno>
#include <cstdlib>
#include <memory>

namespace platform {

namespace {

constexpr const char* kLabelFolder = "/dev/disk/by-label";

int hexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// The mount table's "\040" escapes.
std::string decodeOctal(std::string_view s) {
    std::string out;
    for (std::size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && s.size() - i > 3 && s[i + 1] >= '0' && s[i + 1] <= '3' &&
            s[i + 2] >= '0' && s[i + 2] <= '7' && s[i + 3] >= '0' && s[i + 3] <= '7') {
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
        if (s[i] == '\\' && s.size() - i > 3 && s[i + 1] == 'x' && hexValue(s[i + 2]) >= 0 &&
            hexValue(s[i + 3]) >= 0) {
            out += static_cast<char>(hexValue(s[i + 2]) * 16 + hexValue(s[i + 3]));
            i += 3;
        } else {
            out += s[i];
        }
    }
    return out;
}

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
    if (real.empty() || stat(real.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return {};
    return real;
}

std::vector<MountEntry> hostMounts() {
    std::string text;
    readWholeHostFile("/proc/mounts", text);
    return parseMounts(text);
}

bool startsWith(std::string_view s, std::string_view prefix) { return s.substr(0, prefix.size()) == prefix; }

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
        if (fields[2].empty()) continue;
        out.push_back({decodeOctal(fields[0]), decodeOctal(fields[1]), decodeOctal(fields[2])});
    }
    return out;
}

const MountEntry* mountOf(const std::vector<MountEntry>& mounts, std::string_view hostPath) {
    const MountEntry* best = nullptr;
    for (const MountEntry& m : mounts) {
        const std::string& mp = m.mountPoint;
        bool holds = mp == "/" || (startsWith(hostPath, mp) &&
                                   (hostPath.size() == mp.size() || hostPath[mp.size()] == '/'));
        if (holds && (!best || mp.size() >= best->mountPoint.size())) best = &m;
    }
    return best;
}

unsigned driveTypeOf(const MountEntry& m) {
    for (const char* remote : {"cifs", "smb3", "smbfs", "nfs", "nfs4"})
        if (m.type == remote) return DRIVE_REMOTE;
    if (m.type == "iso9660" || m.type == "udf") return DRIVE_CDROM;
    if (startsWith(m.mountPoint, "/media/") || startsWith(m.mountPoint, "/mnt/")) return DRIVE_REMOVABLE;
    return DRIVE_FIXED;
}

std::string labelOfDevice(const std::string& device, const std::string& byLabelFolder) {
    if (device.empty() || device[0] != '/') return {};
    std::string real = resolved(device);
    if (real.empty()) return {};
    std::unique_ptr<DIR, int (*)(DIR*)> dir(opendir(byLabelFolder.c_str()), closedir);
    if (!dir) return {};
    while (dirent* e = readdir(dir.get())) {
        std::string_view name = e->d_name;
        if (name == "." || name == "..") continue;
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
    const std::uint64_t unit = vs.f_frsize ? vs.f_frsize : vs.f_bsize;
    out.freeToCaller = std::uint64_t(vs.f_bavail) * unit;
    out.total = std::uint64_t(vs.f_blocks) * unit;
    out.totalFree = std::uint64_t(vs.f_bfree) * unit;
    return kOk;
}

unsigned getDriveType(std::string_view path) {
    std::string folder = hostFolder(path);
    if (folder.empty()) return DRIVE_NO_ROOT_DIR;
    std::vector<MountEntry> mounts = hostMounts();
    const MountEntry* m = mountOf(mounts, folder);
    return m ? driveTypeOf(*m) : DRIVE_UNKNOWN;
}

int getVolumeInformation(std::string_view path, VolumeInfo& out) {
    out = {};
    std::string folder = hostFolder(path);
    if (folder.empty()) return kErrorPathNotFound;
    std::vector<MountEntry> mounts = hostMounts();
    const MountEntry* m = mountOf(mounts, folder);
    if (!m) return kOk;
    out.fileSystem = m->type;
    if (m->mountPoint == folder) out.label = utf8ToSjis(labelOfDevice(m->device, kLabelFolder));
    return kOk;
}

int setVolumeLabel(std::string_view path, std::string_view) {
    return hostFolder(path).empty() ? kErrorPathNotFound : kErrorAccessDenied;
}

}  // namespace platform

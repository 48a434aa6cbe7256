#pragma once
// Drives as volumes: free space, drive type and volume label. The volume of
// a path is found by its device number (stat's st_dev against the
// major:minor of /proc/self/mountinfo), so it is right in containers and
// chroots, where the mount points the kernel lists may not name the path;
// with no entry for the device, statfs's file-system type serves.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

enum DriveType : unsigned {
    DRIVE_UNKNOWN = 0,
    DRIVE_NO_ROOT_DIR = 1,  // no such drive or folder
    DRIVE_REMOVABLE = 2,    // mounted under /media or /mnt
    DRIVE_FIXED = 3,
    DRIVE_REMOTE = 4,       // CIFS, SMB or NFS
    DRIVE_CDROM = 5,        // ISO 9660 or UDF
};

struct DiskSpace {
    std::uint64_t freeToCaller = 0;  // what an unprivileged user may still fill
    std::uint64_t total = 0;
    std::uint64_t totalFree = 0;
};

// The space of the volume holding a drive root or folder; 0 or the error.
int getDiskFreeSpace(std::string_view path, DiskSpace& out);

// The type of the volume holding a drive root or folder.
unsigned getDriveType(std::string_view path);

struct VolumeInfo {
    std::string label;       // CP932; empty unless the path is a mount point with a labelled device
    std::string fileSystem;  // the host's type name, such as "ext4"
};
int getVolumeInformation(std::string_view path, VolumeInfo& out);

// Relabelling a volume needs privilege the program never has: it fails
// with 5 and changes nothing (3 for a path that is no drive).
int setVolumeLabel(std::string_view path, std::string_view label);

// Host forms, apart so the rules can be tried on made-up tables.

struct MountEntry {
    std::string device, mountPoint, type;
};
// The entries of a /proc/mounts text, with its octal escapes ("\040") decoded.
std::vector<MountEntry> parseMounts(std::string_view procMounts);
// The mount that holds an absolute, resolved host path: the longest mount
// point prefix, the later entry on a tie (it is mounted over the earlier).
const MountEntry* mountOf(const std::vector<MountEntry>& mounts, std::string_view hostPath);
unsigned driveTypeOf(const MountEntry& mount);

// One line of /proc/self/mountinfo.
struct MountInfoEntry {
    unsigned major = 0, minor = 0;
    MountEntry mount;  // source device, mount point, file-system type
};
// The entries of a mountinfo text (octal escapes decoded); malformed lines are skipped.
std::vector<MountInfoEntry> parseMountInfo(std::string_view mountInfo);
// The mount of the volume with this device number: among its entries the
// one whose mount point holds `hostPath` longest, else the last one; null
// when the table has none.
const MountEntry* mountOfDevice(const std::vector<MountInfoEntry>& table, unsigned major, unsigned minor,
                                std::string_view hostPath);
// The file-system name of a statfs f_type ("ext4", "tmpfs", ...); "" when unknown.
std::string fileSystemName(unsigned long fsType);
// The label of a device as a folder like /dev/disk/by-label names it (a
// link per label, with "\x20"-style escapes); UTF-8, empty when none.
std::string labelOfDevice(const std::string& device, const std::string& byLabelFolder);

}  // namespace platform

// The host drives as the drive list sees them: presence, volume, kind text.
#include "filelist/drive_list.h"

#include "platform/drive_table.h"
#include "platform/volume.h"

#include <sys/stat.h>

namespace filelist {

bool HostVolumes::exists(char letter) const {
    const std::optional<std::string> root = platform::drives().hostRoot(letter);
    struct stat st {};
    // A missing or empty host root fails before stat is called, and a root that is a plain file
    // does not count as a drive.
    return root && !root->empty() && ::stat(root->c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

std::optional<DriveVolume> HostVolumes::volume(char letter) const {
    if (!exists(letter)) return std::nullopt;
    const std::string root = std::string(1, letter) + ":\\";
    DriveVolume v;
    platform::VolumeInfo info;
    // Each query fills its fields only on success, so a drive that exists still gets a result,
    // with an empty label or zero sizes where a query failed.
    if (platform::getVolumeInformation(root, info) == 0) {
        v.label = info.label;
        v.fileSystem = info.fileSystem;
    }
    platform::DiskSpace space;
    if (platform::getDiskFreeSpace(root, space) == 0) {
        v.freeBytes = space.freeToCaller;
        v.totalBytes = space.total;
    }
    v.type = platform::getDriveType(root);
    return v;
}

std::string driveTypeText(unsigned type) {
    switch (type) {
    case platform::DRIVE_REMOTE: return "Net";
    case platform::DRIVE_CDROM: return "CD ";
    // "CD " and "HD " carry a blank so that every known kind is three characters wide.
    case 6: return "RAM";  // DRIVE_RAMDISK
    case platform::DRIVE_REMOVABLE: return "Rmv";
    case platform::DRIVE_FIXED: return "HD ";
    default: return "";
    }
}

}  // namespace filelist

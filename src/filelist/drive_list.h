#pragma once
// What the drive list needs to know of the drives, and the rows it builds.
//
// VolumeSource answers for one drive letter whether it exists and what its
// volume holds; HostVolumes asks the drive table and the platform volume
// services (no current folder is changed on the way). Tests hand in a
// made-up list of volumes.

#include <cstdint>
#include <optional>
#include <string>

namespace filelist {

struct DriveVolume {
    std::string label;        // volume label (CP932), at most 50 bytes shown
    std::string fileSystem;
    unsigned type = 0;        // platform::DriveType
    std::uint64_t freeBytes = 0;   // available to the user
    std::uint64_t totalBytes = 0;
};

class VolumeSource {
public:
    virtual ~VolumeSource() = default;
    // Whether the drive exists (a pseudo-drive without a host folder does not).
    virtual bool exists(char letter) const = 0;
    // The volume of an existing drive; nullopt when it does not exist.
    virtual std::optional<DriveVolume> volume(char letter) const = 0;
};

class HostVolumes : public VolumeSource {
public:
    bool exists(char letter) const override;
    std::optional<DriveVolume> volume(char letter) const override;
};

// The kind text of a drive type: "Net", "CD ", "RAM", "Rmv", "HD " or "".
std::string driveTypeText(unsigned type);

}  // namespace filelist

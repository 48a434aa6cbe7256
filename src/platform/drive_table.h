#pragma once
// Drive letters. The system names files by Windows paths ("C:\dir\a.txt");
// the drive table says which host folder each letter stands for.
//
// By default C: is the user's home folder, D: is "/", and the volumes
// mounted under /media and /mnt get the free letters from E: on. The file
// "drives.txt" in the program folder overrides this, one "E:=/data" line per
// letter ("E:=" removes a letter).
//
// The FTP and network pseudo-drive letters (X:, Y:, Z: and J: to U: unless
// the settings move them) never stand for a host folder: a path on one of
// them must reach the FTP or network code, never a relative host file. A
// network letter becomes a real drive when a share is connected to it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class DriveTable {
public:
    // The defaults for a home folder and the mount points found on the host.
    static DriveTable withDefaults(const std::string& homeDir,
                                   const std::vector<std::string>& mountPoints);

    // Apply the lines of a drives.txt text.
    void applyOverrides(std::string_view text);

    void map(char letter, std::string hostRoot);
    void unmap(char letter);
    void setPseudo(char letter, bool pseudo);
    // Makes exactly these letters the FTP pseudo-drives (the network ones stay).
    void setFtpLetters(std::string_view letters);

    bool isPseudo(char letter) const;
    // The host folder of a drive: empty for a pseudo-drive or unknown letter.
    std::optional<std::string> hostRoot(char letter) const;
    // Letters that stand for host folders, in order.
    std::vector<char> mappedLetters() const;

    // The letter whose root is the longest folder prefix of the absolute
    // host path, and the rest of the path after that root (no leading '/').
    std::optional<std::pair<char, std::string>> splitHostPath(std::string_view hostPath) const;

private:
    static int index(char letter);
    std::string m_roots[26];
    bool m_pseudo[26] = {};
    bool m_ftp[26] = {};
};

// The process's drive table: it stands for the drive state that the OS keeps
// for a Windows program. Built on first use from the defaults and the
// program folder's drives.txt.
DriveTable& drives();
// Builds the process's table anew (after drives.txt or the environment changed).
void reloadDrives();

// The mount points under /media and /mnt listed in a /proc/mounts text.
std::vector<std::string> removableMountPoints(std::string_view procMounts);

// The user's home folder ($HOME, else the password database).
std::string homeFolder();

}  // namespace platform

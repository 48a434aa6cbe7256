#pragma once
// The network shares the host has mounted: the CIFS, SMB and NFS mounts
// of its mount table. The list reads such a share on the folder it is
// mounted on, and the network level shows their servers.

#include <string>
#include <string_view>
#include <vector>

namespace filelist {

struct MountedShare {
    std::string remote;      // "\\srv\share"
    std::string type;        // the file system type ("cifs", "nfs4", ...)
    std::string mountPoint;  // the host folder it is mounted on
};

// Every network mount of a /proc/mounts text as a share, in the
// table's order. "//srv/share" and "srv:/path" devices both become
// "\\srv\share" (the NFS path's "/" as "\").
std::vector<MountedShare> mountedShares(std::string_view procMounts);

}  // namespace filelist

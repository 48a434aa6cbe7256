#pragma once
// Network shares as list resources: the CIFS, SMB and NFS mounts of the
// host's mount table. The network root holds one resource per server
// ("\\srv"), a server holds its shares ("\\srv\share"); a share is no
// container: the list reads it as the folder it is mounted on.

#include <string>
#include <string_view>
#include <vector>

namespace filelist {

struct NetResource {
    std::string remote;    // "" for the network root, "\\srv" or "\\srv\share"
    std::string provider;  // the file system type ("cifs", "nfs4", ...)
    std::string mountPoint;  // host folder of a share, "" for the others
};

// Every network mount of a /proc/mounts text as a share resource, in the
// table's order. "//srv/share" and "srv:/path" devices both become
// "\\srv\share" (the NFS path's "/" as "\").
std::vector<NetResource> networkShares(std::string_view procMounts);

// The resources one level below `parent`, in the table's order: the
// servers below the root, the shares below a server. False for a share
// (not a container) or an unknown name.
bool enumerateResources(const std::vector<NetResource>& shares, const NetResource& parent,
                        std::vector<NetResource>& out);

}  // namespace filelist

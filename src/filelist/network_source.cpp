/*
 * Picks the network mounts out of a mount table text and gives each a share name in backslash
 * form. An entry must pass two tests: its file system type, then a device text that yields both a
 * server and a share.
 */
#include "filelist/network_source.h"

#include "platform/volume.h"

#include <algorithm>

namespace filelist {

namespace {

// The type has to be tested first, since remoteOf would also accept a "host:/path" device of
// another file system.
bool isNetworkType(const std::string& type) {
    return type == "cifs" || type == "smb3" || type == "smbfs" || type == "nfs" || type == "nfs4";
}

// "\\srv\share" of a "//srv/share" or "srv:/path" device; "" for anything else.
std::string remoteOf(const std::string& device) {
    std::string server, share;
    if (device.rfind("//", 0) == 0) {
        const std::size_t slash = device.find('/', 2);
        if (slash == std::string::npos) return "";
        server = device.substr(2, slash - 2);
        share = device.substr(slash + 1);
    } else if (const std::size_t colon = device.find(":/"); colon != std::string::npos && colon > 0) {
        server = device.substr(0, colon);
        share = device.substr(colon + 2);
    } else {
        return "";
    }
    // "//srv/share/sub/" ends as "\\srv\share\sub"; "srv:/" has no share left and gives "".
    std::replace(share.begin(), share.end(), '/', '\\');
    while (!share.empty() && share.back() == '\\') share.pop_back();
    if (server.empty() || share.empty()) return "";
    return "\\\\" + server + "\\" + share;
}

}  // namespace

std::vector<MountedShare> mountedShares(std::string_view procMounts) {
    std::vector<MountedShare> out;
    for (const platform::MountEntry& m : platform::parseMounts(procMounts)) {
        if (!isNetworkType(m.type)) continue;
        std::string remote = remoteOf(m.device);
        if (!remote.empty()) out.push_back({std::move(remote), m.type, m.mountPoint});
    }
    return out;
}

}  // namespace filelist


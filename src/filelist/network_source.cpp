#include "filelist/network_source.h"

#include "doc/pkd_doc.h"
#include "filelist/flist_model.h"
#include "platform/file.h"
#include "platform/host_path.h"
#include "platform/sjis.h"
#include "platform/volume.h"

#include <algorithm>

namespace filelist {

namespace {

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
    std::replace(share.begin(), share.end(), '/', '\\');
    while (!share.empty() && share.back() == '\\') share.pop_back();
    if (server.empty() || share.empty()) return "";
    return "\\\\" + server + "\\" + share;
}

// "\\srv" of "\\srv\share".
std::string serverOf(const std::string& remote) { return remote.substr(0, remote.find('\\', 2)); }

}  // namespace

std::vector<NetResource> networkShares(std::string_view procMounts) {
    std::vector<NetResource> out;
    for (const platform::MountEntry& m : platform::parseMounts(procMounts)) {
        if (!isNetworkType(m.type)) continue;
        std::string remote = remoteOf(m.device);
        if (!remote.empty()) out.push_back({std::move(remote), m.type, m.mountPoint});
    }
    return out;
}

bool enumerateResources(const std::vector<NetResource>& shares, const NetResource& parent,
                        std::vector<NetResource>& out) {
    out.clear();
    if (parent.remote.empty()) {
        for (const NetResource& s : shares) {
            const std::string server = serverOf(s.remote);
            const bool seen = std::any_of(out.begin(), out.end(), [&](const NetResource& r) { return r.remote == server; });
            if (!seen) out.push_back({server, s.provider, ""});
        }
        return true;
    }
    for (const NetResource& s : shares)
        if (serverOf(s.remote) == parent.remote && s.remote != parent.remote) out.push_back(s);
    return !out.empty();
}

}  // namespace filelist


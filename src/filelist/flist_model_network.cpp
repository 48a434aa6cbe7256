// The network levels as a list source: the walk through workgroups,
// servers and shares of the mounted network shares.
#include "doc/pkd_doc.h"
#include "filelist/flist_model.h"
#include "platform/file.h"
#include "platform/host_path.h"
#include "platform/sjis.h"
#include "platform/volume.h"

#include <algorithm>

namespace {

// The enumeration records the pane keeps, and the rows a batch takes.
constexpr int kNetRecordsKept = 1000;
constexpr int kNetBatch = 500;

}  // namespace

std::vector<filelist::NetResource> FlistModel::NetworkShares() const {
    if (mounts_text) return filelist::networkShares(*mounts_text);
    std::string text;
    platform::readWholeHostFile("/proc/mounts", text);
    return filelist::networkShares(text);
}

void FlistModel::OnNetwork() {
    net_browse = 1;
    net_level = 1;
    std::fill(net_entry_remote.begin(), net_entry_remote.end(), std::string());
    std::fill(net_entry_provider.begin(), net_entry_provider.end(), std::string());
    net_res = filelist::NetResource{"", "Network", ""};
    net_path = "NW:";
    net_remote[0] = net_res.remote;
    net_provider[0] = net_res.provider;
    net_usage[0] = 0;
    m_doc.update_mode = 3;
    cur_dir = "NW:";
    ClearSelection(0);
    drive_list_shown = 0;
    OnUpdate();
}

FlistModel::SourceResult FlistModel::ReadNetworkLevel(filelist::EntryCollection& coll) {
    if (IsFocused()) m_doc.ActivePath() = net_path;
    ShowWaitCursor(true);
    const std::vector<filelist::NetResource> shares = NetworkShares();
    if (!filelist::enumerateResources(shares, net_res, net_enum)) {
        // A share is no container: read the folder it is mounted on.
        cur_dir = net_path;
        for (const filelist::NetResource& s : shares)
            if (s.remote == net_res.remote) cur_dir = platform::toSystemPath(s.mountPoint);
        net_browse = 0;
        if (cur_file.rfind("NW", 0) == 0) cur_file = cur_dir;
        ShowWaitCursor(false);
        return SourceResult::read;
    }
    net_batch = std::min<int>(static_cast<int>(net_enum.size()), kNetBatch);
    for (const filelist::NetResource& r : net_enum) {
        const int index = coll.rows - 2;
        if (index < kNetRecordsKept) {
            net_entry_provider[index] = r.provider;
            net_entry_remote[index] = r.remote;
        }
        std::string shown = r.remote;
        const std::size_t slash = platform::findLastChar(shown, '\\');
        if (slash != platform::npos && slash > 3 && slash + 1 < shown.size()) shown = shown.substr(slash + 1);
        else if (shown.rfind("\\\\", 0) == 0) shown = shown.substr(2);
        if (!coll.store({shown, "", "", 0, -1, 0})) break;
    }
    ShowWaitCursor(false);
    return SourceResult::skip;
}

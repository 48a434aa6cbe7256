// The network levels as a list source: the walk through workgroups,
// servers and shares over the platform's network walk, with the logins of
// the network slots and of the login dialog, and the shares mounted by the
// host's mount table or by the desktop.
#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "filelist/flist_model.h"
#include "platform/error_codes.h"
#include "platform/file.h"
#include "platform/message_box.h"
#include "platform/ui_services.h"
#include "platform/host_path.h"
#include "platform/share_folder.h"
#include "platform/share_mount.h"
#include "platform/sjis.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>
#include <cstdio>

namespace {

// The enumeration records the pane keeps, the rows a batch takes, and the
// buffer each batch is read into.
constexpr int kNetRecordsKept = 1000;
constexpr int kNetBatch = 500;
constexpr std::size_t kNetEnumBuffer = 32000;
// The twelve network slots in the order a "+" path looks for its login:
// "ntwJ" to "ntwQ", then "ntwR" to "ntwU".
constexpr int kNetSlotEntries[] = {31, 32, 33, 34, 35, 36, 37, 38, 40, 41, 42, 43};

std::string between(const std::string& text, const std::string& open, const std::string& close) {
    const std::size_t from = text.find(open);
    if (from == std::string::npos) return "";
    const std::size_t start = from + open.size();
    const std::size_t end = close.empty() ? std::string::npos : text.find(close, start);
    return text.substr(start, end == std::string::npos ? std::string::npos : end - start);
}

}  // namespace

std::vector<filelist::MountedShare> FlistModel::MountedShares() const {
    if (mounts_text) return filelist::mountedShares(*mounts_text);
    std::string text;
    platform::readWholeHostFile("/proc/mounts", text);
    return filelist::mountedShares(text);
}

void FlistModel::OnNetwork() {
    net_browse = 1;
    net_level = 1;
    std::fill(net_entry_remote.begin(), net_entry_remote.end(), std::string());
    std::fill(net_entry_provider.begin(), net_entry_provider.end(), std::string());
    ShowWaitCursor(true);
    platform::NetEnumHandle context;
    if (platform::WNetOpenEnum(platform::RESOURCE_CONTEXT, platform::RESOURCETYPE_ANY,
                               platform::RESOURCEUSAGE_CONNECTABLE, nullptr, context) == platform::kOk) {
        int count = -1;
        std::vector<platform::NetResourceRecord> records;
        platform::WNetEnumResource(context, count, records, kNetEnumBuffer);
        if (!records.empty()) {
            net_res = records.front();
            net_path = net_res.remoteName;
            net_remote[0] = net_res.remoteName;
            net_provider[0] = net_res.provider;
            net_usage[0] = net_res.usage;
        }
    }
    ShowWaitCursor(false);
    m_doc.update_mode = doc::kUpdateTextAndLists;
    cur_dir = "NW:";
    ClearSelection(0);
    drive_list_shown = 0;
    OnUpdate();
}

void FlistModel::NetSlotLogin(std::string& user, std::string& password) const {
    user.clear();
    password.clear();
    if (cur_dir.size() <= 3 || cur_dir[2] != '+') return;
    for (int entry : kNetSlotEntries) {
        const std::string& slot = m_doc.sys_val[entry];
        if (slot.empty() || slot[0] != cur_dir[0]) continue;
        user = between(slot, ";USER=", ";PWRD=");
        password = between(slot, ";PWRD=", "");
        return;
    }
}

int FlistModel::ConnectNetLevel(const std::string& user, const std::string& password, bool& cancelled) {
    cancelled = false;
    int r = platform::kOk;
    if (!user.empty() && !password.empty()) {
        r = platform::WNetAddConnection2(net_res, password, user, platform::CONNECT_UPDATE_PROFILE);
    } else {
        std::string enteredUser = user, enteredPassword;
        if (!m_doc.login_prompt || !m_doc.login_prompt->AskLogin(enteredUser, enteredPassword)) {
            cancelled = true;
            return platform::kErrorLogonFailure;
        }
        r = platform::WNetAddConnection2(net_res, enteredPassword, enteredUser, platform::CONNECT_UPDATE_PROFILE);
    }
    return r;
}

FlistModel::SourceResult FlistModel::ReadNetworkLevel(filelist::EntryCollection& coll) {
    std::string user, password;
    NetSlotLogin(user, password);
    if (IsFocused()) m_doc.ActivePath() = net_path;
    ShowWaitCursor(true);
    platform::NetEnumHandle handle;
    auto open = [&] {
        return platform::WNetOpenEnum(platform::RESOURCE_GLOBALNET, platform::RESOURCETYPE_ANY, 0, &net_res, handle);
    };
    int r = open();
    if (r == platform::kErrorNotEnoughMemory) r = open() == platform::kOk ? platform::kOk : platform::kErrorNotEnoughMemory;
    else if (r == platform::kErrorInvalidParameter) {
        platform::WNetCancelConnection2(net_res.remoteName, 0, true);
        net_res.type = platform::RESOURCETYPE_ANY;
        r = platform::WNetAddConnection2(net_res, password, user, platform::CONNECT_UPDATE_PROFILE);
        if (r == platform::kOk) r = open();
    }
    // A share is no container: once the known login reaches it, it is read
    // as a folder at once. Only a refused login asks for another: a server
    // that is unknown or does not answer is given up without a dialog.
    if (r == platform::kErrorLogonFailure || r == platform::kErrorAccessDenied) {
        bool cancelled = false;
        const int connected = ConnectNetLevel(user, password, cancelled);
        if (cancelled) {
            ShowWaitCursor(false);
            CancelNetLevel();
            return SourceResult::end;
        }
        r = connected == platform::kOk ? open() : platform::kErrorNotEnoughMemory;
    }
    if (r != platform::kOk) {
        ShowWaitCursor(false);
        const bool shareReached = r == platform::kErrorNotContainer;
        if (!shareReached && IsFocused()) SetFrameTitle(res::LoadString(res::kStrCannotOpenFolder));
        GiveUpNetLevel(shareReached);
        return SourceResult::read;
    }
    ReadNetRecords(handle, coll);
    ShowWaitCursor(false);
    return SourceResult::skip;
}

void FlistModel::ReadNetRecords(platform::NetEnumHandle& handle, filelist::EntryCollection& coll) {
    net_enum.clear();
    for (;;) {
        int count = -1;
        std::vector<platform::NetResourceRecord> batch;
        const int r = platform::WNetEnumResource(handle, count, batch, kNetEnumBuffer);
        if (r != platform::kOk) break;
        net_batch = std::min(count, kNetBatch);
        net_enum.insert(net_enum.end(), batch.begin(), batch.begin() + net_batch);
    }
    // The network itself also holds the servers of the mounted shares.
    if (net_res.remoteName.empty()) {
        for (const filelist::MountedShare& share : MountedShares()) {
            const std::string server = share.remote.substr(0, share.remote.find('\\', 2));
            const bool seen = std::any_of(net_enum.begin(), net_enum.end(), [&](const platform::NetResourceRecord& r) {
                return platform::makeLower(r.remoteName) == platform::makeLower(server);
            });
            if (seen) continue;
            platform::NetResourceRecord record;
            record.remoteName = server;
            record.provider = platform::kNetProvider;
            record.displayType = platform::RESOURCEDISPLAYTYPE_SERVER;
            record.usage = platform::RESOURCEUSAGE_CONTAINER;
            net_enum.push_back(std::move(record));
        }
    }
    for (const platform::NetResourceRecord& record : net_enum) {
        const int index = coll.rows - 2;
        if (index >= 0 && index < kNetRecordsKept) {
            net_entry_provider[static_cast<std::size_t>(index)] = record.provider;
            net_entry_remote[static_cast<std::size_t>(index)] = record.remoteName;
        }
        std::string shown = record.remoteName;
        const std::size_t slash = platform::findLastChar(shown, '\\');
        if (slash != platform::npos && slash > 3 && slash + 1 < shown.size()) shown = shown.substr(slash + 1);
        else if (shown.rfind("\\\\", 0) == 0) shown = shown.substr(2);
        if (!coll.store({shown, "", "", 0, -1, 0})) break;
    }
}

void FlistModel::GiveUpNetLevel(bool shareReached) {
    cur_dir = net_path;
    // A mounted share is read on the folder it is mounted on.
    for (const filelist::MountedShare& share : MountedShares())
        if (platform::makeLower(share.remote) == platform::makeLower(net_path))
            cur_dir = platform::toSystemPath(share.mountPoint);
    // A share reached that nothing has mounted yet is mounted by the
    // desktop where it can be, so its folders are local ones; otherwise it
    // is read through the network source of share folders.
    if (shareReached && platform::isUnmountedSharePath(cur_dir)) {
        std::string mount = platform::desktopShareMount(cur_dir);
        if (mount.empty()) {
            ShowWaitCursor(true);
            mount = platform::mountShareOnDesktop(cur_dir, platform::keptLoginFor(cur_dir));
            ShowWaitCursor(false);
        }
        if (!mount.empty()) cur_dir = platform::toSystemPath(mount);
    }
    net_browse = 0;
    if (cur_file.rfind("NW", 0) == 0) cur_file = cur_dir;
    // The document's folder of this side is the one now read, not the walk's
    // name of it: the commands between the lists take it from there.
    IdentifyPaneSide(0);
}

void FlistModel::CancelNetLevel() {
    const std::size_t slash = platform::findLastChar(cur_dir, '\\');
    cur_dir = slash == platform::npos ? std::string() : cur_dir.substr(0, slash);
    if (cur_file.rfind("NW", 0) == 0) cur_file = cur_dir;
    // The walk goes back to the level still shown, so the next entry opened
    // from it is taken from there.
    if (net_level > 1) {
        --net_level;
        const std::size_t at = static_cast<std::size_t>(std::min(net_level, 49));
        net_path = net_remote[at];
        net_res.remoteName = net_remote[at];
        net_res.provider = net_provider[at];
        net_res.usage = net_usage[at];
    }
}

void FlistModel::ReadShareFolder(filelist::EntryCollection& coll) {
    ShowWaitCursor(true);
    std::vector<platform::ShareEntry> entries;
    int refused = 0;
    const int r = platform::listShareFolder(cur_dir, entries, &refused);
    ShowWaitCursor(false);
    if (r != platform::kOk) {
        SetFrameTitle(res::LoadString(res::kStrCannotOpenFolder));
        return;
    }
    for (const platform::ShareEntry& e : entries) {
        const std::int64_t size = e.isFolder ? -1 : e.size;
        if (!coll.store({e.name, "", e.isFolder ? "*" : filelist::extensionOf(e.name), e.attributes, size, e.mtime}))
            break;
        if (!e.isFolder) {
            ++coll.files;
            coll.bytes += static_cast<std::uint64_t>(e.size);
        }
    }
    if (refused > 0) {
        char notice[200];
        std::snprintf(notice, sizeof notice, res::LoadString(res::kStrShareNamesRefused).c_str(), refused);
        m_sourceNotice = notice;
    }
}

bool FlistModel::RefuseOnUnmountedShare(const std::string& folder) {
    if (!platform::isUnmountedSharePath(folder)) return false;
    if (m_doc.ui)
        m_doc.ui->messageBox(res::LoadStringWith(res::kStrShareNotMounted, folder), "", platform::MB_OK | platform::MB_ICONEXCLAMATION);
    return true;
}

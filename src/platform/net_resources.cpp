#include "platform/net_resources.h"

#include "platform/encoding.h"
#include "platform/error_codes.h"
#include "platform/shown_name.h"
#include "platform/smb_context.h"
#include "platform/sjis.h"

#include <libsmbclient.h>

#include <cerrno>
#include <map>

namespace platform {

// The records of one level, read whole when the enumeration opens.
class NetEnumeration {
public:
    std::vector<NetResourceRecord> records;
    std::size_t next = 0;
};

namespace {

// The logins kept by WNetAddConnection2, by server name in lower case.
std::map<std::string, SmbLogin>& keptLogins() {
    static std::map<std::string, SmbLogin> logins;
    return logins;
}

// "\\srv\share\x" → "srv"; "srv" stays.
std::string serverOf(const std::string& remote) {
    std::size_t from = remote.rfind("\\\\", 0) == 0 ? 2 : 0;
    const std::size_t end = findChar(remote, '\\', from);
    return makeLower(remote.substr(from, end == std::string::npos ? std::string::npos : end - from));
}


NetResourceRecord networkRoot() {
    NetResourceRecord r;
    r.scope = RESOURCE_GLOBALNET;
    r.displayType = RESOURCEDISPLAYTYPE_NETWORK;
    r.usage = RESOURCEUSAGE_CONTAINER;
    r.provider = kNetProvider;
    return r;
}

// The record of one directory entry of a level, or false for an entry
// the walk does not show (hidden "$" shares, IPC and comms shares, files).
bool recordOfEntry(const smbc_dirent& e, const std::string& parentRemote, NetResourceRecord& out) {
    const std::string_view serverName = e.name;
    if (isUnsafeNetName(serverName)) return false;
    const std::string name = shownName(serverName);
    out = NetResourceRecord{};
    out.scope = RESOURCE_GLOBALNET;
    out.comment = utf8ToSjis(e.comment);
    out.provider = kNetProvider;
    switch (e.smbc_type) {
    case SMBC_WORKGROUP:
        out.displayType = RESOURCEDISPLAYTYPE_DOMAIN;
        out.usage = RESOURCEUSAGE_CONTAINER;
        out.remoteName = name;
        return true;
    case SMBC_SERVER:
        out.displayType = RESOURCEDISPLAYTYPE_SERVER;
        out.usage = RESOURCEUSAGE_CONTAINER;
        out.remoteName = "\\\\" + name;
        return true;
    case SMBC_FILE_SHARE:
    case SMBC_PRINTER_SHARE:
        if (serverName.back() == '$') return false;
        out.displayType = RESOURCEDISPLAYTYPE_SHARE;
        out.type = e.smbc_type == SMBC_FILE_SHARE ? RESOURCETYPE_DISK : RESOURCETYPE_PRINT;
        out.usage = RESOURCEUSAGE_CONNECTABLE;
        out.remoteName = parentRemote + "\\" + name;
        return true;
    default:
        return false;
    }
}

// The URL of a level: the network's workgroups, a workgroup's servers, a
// server's shares.
std::string levelUrl(const NetResourceRecord& container) {
    if (container.remoteName.empty()) return "smb://";
    if (container.remoteName.rfind("\\\\", 0) != 0) return "smb://" + smbUrlOfUnc("\\\\" + container.remoteName).substr(6);
    return smbUrlOfUnc(container.remoteName);
}

bool isShare(const NetResourceRecord& r) {
    if (r.displayType == RESOURCEDISPLAYTYPE_SHARE) return true;
    // A remote name below a server ("\\srv\share") names a share too.
    return r.remoteName.rfind("\\\\", 0) == 0 && findChar(r.remoteName, '\\', 2) != npos;
}

}  // namespace

int netResultOfErrno(int err) {
    switch (err) {
    case EACCES:
    case EPERM: return kErrorLogonFailure;
    case ENOENT: return kErrorBadNetName;
    case ENOMEM: return kErrorNotEnoughMemory;
    case EINVAL: return kErrorInvalidParameter;
    case ENOTDIR: return kErrorNotContainer;
    default: return kErrorBadNetPath;  // refused, unreachable, timed out, unknown host
    }
}

SmbLogin keptLoginFor(const std::string& remote) {
    const auto it = keptLogins().find(serverOf(remote));
    return it == keptLogins().end() ? SmbLogin{} : it->second;
}

bool isUnsafeNetName(std::string_view serverName) {
    if (serverName.empty() || serverName == "." || serverName == "..") return true;
    // In UTF-8 every byte below 0x80 is a character of its own, so these
    // bytes are the characters themselves, never part of another one.
    for (unsigned char c : serverName)
        if (c < 0x20 || c == 0x7F || c == '/' || c == '\\') return true;
    return false;
}

std::string serverNameOf(std::string_view component) {
    if (isReplacementForm(component))
        if (std::optional<std::string> name = rememberedHostName(component)) return *name;
    return sjisToUtf8(component);
}

namespace {

// Reads a level whole; a share is read too (to check the login reaches it).
int readLevel(const std::string& url, const std::string& parentRemote, const SmbLogin& login,
              std::vector<NetResourceRecord>* records) {
    SmbContext context(login);
    if (!context.ok()) return kErrorNoNetwork;
    errno = 0;
    SMBCFILE* dir = context.openFolder(url);
    if (!dir) return netResultOfErrno(errno);
    while (const smbc_dirent* e = context.readFolder(dir)) {
        NetResourceRecord r;
        if (records && recordOfEntry(*e, parentRemote, r)) records->push_back(std::move(r));
    }
    context.closeFolder(dir);
    return kOk;
}

// False when a share record names a type (disk or printer) that the
// server's share of that name does not have: the record is stale or was
// made for another resource, and the open refuses it as an invalid
// parameter. A record of any type, or a share the list does not hold
// (the open itself then tells why), passes.
bool shareHasType(const NetResourceRecord& share) {
    if (share.type != RESOURCETYPE_DISK && share.type != RESOURCETYPE_PRINT) return true;
    const std::size_t cut = findChar(share.remoteName, '\\', 2);
    const std::string server = share.remoteName.substr(0, cut);
    std::vector<NetResourceRecord> shares;
    if (readLevel(smbUrlOfUnc(server), server, keptLoginFor(server), &shares) != kOk) return true;
    for (const NetResourceRecord& r : shares)
        if (makeLower(r.remoteName) == makeLower(share.remoteName)) return r.type == share.type;
    return true;
}

// The bytes one record takes in the caller's buffer, as the platform's
// records count them: the fixed part and the four texts with their ends.
std::size_t recordBytes(const NetResourceRecord& r) {
    return 32 + r.localName.size() + r.remoteName.size() + r.comment.size() + r.provider.size() + 4;
}

}  // namespace

NetOptions& netOptions() {
    static NetOptions options;
    return options;
}

NetEnumHandle::NetEnumHandle() = default;
NetEnumHandle::~NetEnumHandle() = default;
NetEnumHandle::NetEnumHandle(NetEnumHandle&&) noexcept = default;
NetEnumHandle& NetEnumHandle::operator=(NetEnumHandle&&) noexcept = default;

int WNetOpenEnum(int scope, int, int, const NetResourceRecord* container, NetEnumHandle& out) {
    out.m_enum.reset();
    auto level = std::make_unique<NetEnumeration>();
    if (!container && scope == RESOURCE_CONTEXT) {
        level->records.push_back(networkRoot());
        out.m_enum = std::move(level);
        return kOk;
    }
    const NetResourceRecord parent = container ? *container : networkRoot();
    if (isShare(parent)) {
        if (!shareHasType(parent)) return kErrorInvalidParameter;
        // No container; a login the share refuses is told apart, so the
        // caller can ask for another.
        const int read = readLevel(smbUrlOfUnc(parent.remoteName), parent.remoteName, keptLoginFor(parent.remoteName),
                                   nullptr);
        return read == kOk ? kErrorNotContainer : read;
    }
    const std::string parentRemote = parent.remoteName.rfind("\\\\", 0) == 0 ? parent.remoteName : "";
    const int read = readLevel(levelUrl(parent), parentRemote, keptLoginFor(parent.remoteName), &level->records);
    // The network itself lists what the workgroup browse finds; a network
    // without a browse service is an empty level, not a failure.
    if (read != kOk && !parent.remoteName.empty()) return read;
    out.m_enum = std::move(level);
    return kOk;
}

int WNetEnumResource(NetEnumHandle& handle, int& count, std::vector<NetResourceRecord>& out,
                     std::size_t bufferBytes) {
    out.clear();
    if (!handle.m_enum) {
        count = 0;
        return kErrorInvalidParameter;
    }
    NetEnumeration& level = *handle.m_enum;
    std::size_t used = 0;
    while (level.next < level.records.size() && (count < 0 || static_cast<int>(out.size()) < count)) {
        const std::size_t bytes = recordBytes(level.records[level.next]);
        if (used + bytes > bufferBytes) break;
        used += bytes;
        out.push_back(level.records[level.next++]);
    }
    const bool none = out.empty();
    // A first record larger than the buffer: the platform says more data.
    if (none && level.next < level.records.size()) {
        count = 0;
        return kErrorMoreData;
    }
    count = static_cast<int>(out.size());
    return none ? kErrorNoMoreItems : kOk;
}

int WNetCloseEnum(NetEnumHandle& handle) {
    handle.m_enum.reset();
    return kOk;
}

int WNetAddConnection2(const NetResourceRecord& resource, const std::string& password, const std::string& user,
                       int) {
    const std::string server = serverOf(resource.remoteName);
    if (server.empty()) return kErrorBadNetName;
    const SmbLogin login{user, password};
    // A share is checked on itself, a server on its share list.
    const std::string url = smbUrlOfUnc(resource.remoteName.rfind("\\\\", 0) == 0 ? resource.remoteName
                                                                                 : "\\\\" + resource.remoteName);
    const int read = readLevel(url, resource.remoteName, login, nullptr);
    if (read != kOk) return read;
    keptLogins()[server] = login;
    return kOk;
}

int WNetCancelConnection2(const std::string& name, int, bool) {
    return keptLogins().erase(serverOf(name)) ? kOk : kErrorNotConnected;
}

std::string smbUrlOfUnc(const std::string& unc) {
    std::string url = "smb://";
    std::size_t from = unc.rfind("\\\\", 0) == 0 ? 2 : 0;
    bool first = true;
    while (from <= unc.size()) {
        std::size_t end = findChar(unc, '\\', from);
        if (end == npos) end = unc.size();
        const std::string part = serverNameOf(std::string_view(unc).substr(from, end - from));
        if (!part.empty()) {
            if (!first) url += '/';
            for (unsigned char c : part) {
                const bool plain = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                                   c == '-' || c == '.' || c == '_' || c == '~';
                if (plain) {
                    url += static_cast<char>(c);
                } else {
                    static const char kHex[] = "0123456789ABCDEF";
                    url += '%';
                    url += kHex[c >> 4];
                    url += kHex[c & 15];
                }
            }
            first = false;
        }
        from = end + 1;
    }
    return url;
}

}  // namespace platform

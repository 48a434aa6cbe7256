#pragma once
// The network walk as the lists read it: workgroups, servers and shares as
// resource records, enumerated level by level, and connections to servers
// with a user name and password, over libsmbclient. Every call answers
// with a Windows result code (error_codes.h: kOk, kErrorNotEnoughMemory,
// kErrorInvalidParameter, kErrorLogonFailure, kErrorBadNetPath, ...), so
// the list's steps read the results as they are written.
//
// Names are Shift-JIS on this side and UTF-8 on the wire. A name from a
// server is shown as a host name is (shown_name.h): its exact CP932 form,
// else a replacement form that maps back to exactly that server name. A
// name that holds "/", "\", a control character, or is "." or "..", is
// outside input that could change a path: the record is left out.
//
// Passwords are kept in memory only, for the server they were given for,
// and reach libsmbclient only through its authentication callback.

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// The record fields the lists use, with the meanings the constants give.
struct NetResourceRecord {
    int scope = 0;
    int type = 0;
    int displayType = 0;
    int usage = 0;
    std::string localName;
    std::string remoteName;  // "" the network, "WORKGROUP", "\\srv", "\\srv\share"
    std::string comment;
    std::string provider;
};

constexpr int RESOURCE_CONNECTED = 1;
constexpr int RESOURCE_GLOBALNET = 2;
constexpr int RESOURCE_CONTEXT = 5;
constexpr int RESOURCETYPE_ANY = 0;
constexpr int RESOURCETYPE_DISK = 1;
constexpr int RESOURCETYPE_PRINT = 2;
constexpr int RESOURCEUSAGE_CONNECTABLE = 1;
constexpr int RESOURCEUSAGE_CONTAINER = 2;
constexpr int RESOURCEUSAGE_ALL = 0x13;
constexpr int RESOURCEDISPLAYTYPE_GENERIC = 0;
constexpr int RESOURCEDISPLAYTYPE_DOMAIN = 1;
constexpr int RESOURCEDISPLAYTYPE_SERVER = 2;
constexpr int RESOURCEDISPLAYTYPE_SHARE = 3;
constexpr int RESOURCEDISPLAYTYPE_NETWORK = 6;
constexpr int CONNECT_UPDATE_PROFILE = 1;

// The provider name of every record of the walk.
inline constexpr const char* kNetProvider = "Windows Network";

// The options of every call: the server port (445 as servers listen) and
// the longest wait for a server, so a dead one never hangs the list.
struct NetOptions {
    int port = 445;
    long timeoutMs = 30000;
};
NetOptions& netOptions();

class NetEnumeration;

// An open enumeration: the records of one level, handed out in batches.
class NetEnumHandle {
public:
    NetEnumHandle();
    ~NetEnumHandle();
    NetEnumHandle(NetEnumHandle&&) noexcept;
    NetEnumHandle& operator=(NetEnumHandle&&) noexcept;
    bool isOpen() const { return m_enum != nullptr; }

private:
    friend int WNetOpenEnum(int, int, int, const NetResourceRecord*, NetEnumHandle&);
    friend int WNetEnumResource(NetEnumHandle&, int&, std::vector<NetResourceRecord>&, std::size_t);
    friend int WNetCloseEnum(NetEnumHandle&);
    std::unique_ptr<NetEnumeration> m_enum;
};

// Opens the level below `container` (null or the network record: the
// network itself, whose one record is the network root). RESOURCE_CONTEXT
// without a container gives the network root record. A share is no
// container: kErrorNotContainer. A server that refuses the known login:
// kErrorLogonFailure; an unknown host, or one that does not answer within
// netOptions().timeoutMs: kErrorBadNetPath; no such share: kErrorBadNetName.
// A share record of disk or printer type whose share on the server has
// the other type: kErrorInvalidParameter (the record of type "any" opens).
int WNetOpenEnum(int scope, int type, int usage, const NetResourceRecord* container, NetEnumHandle& out);

// Hands out the next records: at most `count` (-1: as many as fit), and
// no more than fit in `bufferBytes` counted as the platform's records
// count them (the fixed part and the four texts). `count` becomes the
// number handed out; kErrorNoMoreItems once all were given.
int WNetEnumResource(NetEnumHandle& handle, int& count, std::vector<NetResourceRecord>& out,
                     std::size_t bufferBytes);
int WNetCloseEnum(NetEnumHandle& handle);

// Connects to the server of `resource.remoteName` (a server or a share)
// with the user name and password: the login is checked on the server
// and, when it is accepted, kept for later calls to that server. An empty
// user logs in as a guest.
int WNetAddConnection2(const NetResourceRecord& resource, const std::string& password, const std::string& user,
                       int flags);
// Forgets the login of the server of `name`; kOk, or kErrorNotConnected
// when none was kept.
int WNetCancelConnection2(const std::string& name, int flags, bool force);

struct SmbLogin;
// The login kept for the server of a remote name; a guest's when none is.
SmbLogin keptLoginFor(const std::string& remote);

// A name as the server sends it (UTF-8) that could change a path: "/",
// "\", a control character, empty, "." or "..".
bool isUnsafeNetName(std::string_view serverName);

// The server's name (UTF-8) of one component of a UNC path: the name a
// replacement form was handed out for, else the component converted from
// CP932. A replacement form that stands for no name keeps its '?', which
// a server refuses as an invalid name.
std::string serverNameOf(std::string_view component);

// Windows result code of a libsmbclient errno.
int netResultOfErrno(int err);

// "\\srv\share\a b" as libsmbclient's URL "smb://srv/share/a%20b" (UTF-8):
// components split at the '\' characters, never at a trail byte 0x5C,
// each its server name (serverNameOf).
std::string smbUrlOfUnc(const std::string& unc);

}  // namespace platform

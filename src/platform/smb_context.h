#pragma once
// One libsmbclient context for one call, with the login it answers the
// library's authentication callback with, the server port and the time-out
// of netOptions(). A fresh context per call keeps no connection or login
// cached past it, so a refused password is never reused by the library.
//
// The library is loaded on the first context, not at the program's start:
// it pulls in some sixty libraries of its own, which would slow every
// start of the program, also those that never reach a network. Without it
// no context is ok() and the network answers as absent.

#include <string>

#include <sys/stat.h>
#include <sys/types.h>

typedef struct _SMBCCTX SMBCCTX;
typedef struct _SMBCFILE SMBCFILE;
struct smbc_dirent;
struct libsmb_file_info;

namespace platform {

struct SmbLogin {
    std::string user;      // empty: guest
    std::string password;  // never logged or shown
};

class SmbContext {
public:
    explicit SmbContext(SmbLogin login);
    ~SmbContext();
    SmbContext(const SmbContext&) = delete;
    SmbContext& operator=(const SmbContext&) = delete;

    bool ok() const { return m_ctx != nullptr; }

    // The library's calls on this context (only when ok()); they set errno.
    SMBCFILE* openFolder(const std::string& url) const;
    const smbc_dirent* readFolder(SMBCFILE* folder) const;
    const libsmb_file_info* readFolderPlus(SMBCFILE* folder) const;
    void closeFolder(SMBCFILE* folder) const;
    SMBCFILE* openFile(const std::string& url, int flags) const;
    int statFile(SMBCFILE* file, struct stat* info) const;
    ssize_t readFile(SMBCFILE* file, void* buffer, std::size_t size) const;
    void closeFile(SMBCFILE* file) const;

private:
    SmbLogin m_login;
    SMBCCTX* m_ctx = nullptr;
};

}  // namespace platform

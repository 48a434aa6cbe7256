#pragma once
// One libsmbclient context for one call, with the login it answers the
// library's authentication callback with, the server port and the time-out
// of netOptions(). A fresh context per call keeps no connection or login
// cached past it, so a refused password is never reused by the library.

#include <string>

typedef struct _SMBCCTX SMBCCTX;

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
    SMBCCTX* get() const { return m_ctx; }

private:
    SmbLogin m_login;
    SMBCCTX* m_ctx = nullptr;
};

}  // namespace platform

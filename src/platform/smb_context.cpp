#include "platform/smb_context.h"

#include "platform/encoding.h"
#include "platform/net_resources.h"

#include <libsmbclient.h>

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

void copyField(const std::string& value, char* out, int size) {
    if (size <= 0) return;
    const std::size_t n = std::min(value.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(out, value.data(), n);
    out[n] = '\0';
}

void authenticate(SMBCCTX* ctx, const char*, const char*, char*, int, char* user, int userSize, char* password,
                  int passwordSize) {
    const auto* login = static_cast<const SmbLogin*>(smbc_getOptionUserData(ctx));
    copyField(login ? sjisToUtf8(login->user) : "", user, userSize);
    copyField(login ? sjisToUtf8(login->password) : "", password, passwordSize);
}

}  // namespace

SmbContext::SmbContext(SmbLogin login) : m_login(std::move(login)) {
    SMBCCTX* ctx = smbc_new_context();
    if (!ctx) return;
    smbc_setOptionUserData(ctx, &m_login);
    smbc_setFunctionAuthDataWithContext(ctx, authenticate);
    smbc_setOptionUseKerberos(ctx, 0);
    smbc_setOptionFallbackAfterKerberos(ctx, 1);
    // Without a user the anonymous (guest) login is the one that counts; a
    // login given is never silently replaced by an anonymous one.
    smbc_setOptionNoAutoAnonymousLogin(ctx, m_login.user.empty() ? 0 : 1);
    smbc_setTimeout(ctx, static_cast<int>(std::clamp<long>(netOptions().timeoutMs, 1, 600000)));
    smbc_setPort(ctx, static_cast<uint16_t>(netOptions().port));
    smbc_setDebug(ctx, 0);
    if (!smbc_init_context(ctx)) {
        smbc_free_context(ctx, 1);
        return;
    }
    m_ctx = ctx;
}

SmbContext::~SmbContext() {
    if (m_ctx) smbc_free_context(m_ctx, 1);
}

}  // namespace platform

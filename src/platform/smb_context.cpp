/*
 * Loads libsmbclient at run time and wraps one of its contexts, so that shares can be listed and
 * files read with a given login. The constructor sets the options, hands the library a pointer to
 * the stored login and initialises the context; the library later calls back into authenticate,
 * which reads that login. The folder and file calls fetch the context's function for their
 * operation and run it on m_ctx. They check neither the library nor m_ctx, so they may be used
 * only when construction got through to its last step.
 */
#include "platform/smb_context.h"

#include "platform/encoding.h"
#include "platform/library_entry.h"
#include "platform/net_resources.h"

#include <dlfcn.h>
#include <libsmbclient.h>

#include <algorithm>
#include <cstring>

namespace platform {
namespace {

// The entries of libsmbclient this layer calls, looked up once.
struct SmbLibrary {
    // decltype only takes the type of the library's declaration and calls nothing, so these
    // pointers match the header without linking the program to the library.
    decltype(&smbc_new_context) newContext = nullptr;
    decltype(&smbc_init_context) initContext = nullptr;
    decltype(&smbc_free_context) freeContext = nullptr;
    decltype(&smbc_getOptionUserData) getUserData = nullptr;
    decltype(&smbc_setOptionUserData) setUserData = nullptr;
    decltype(&smbc_setFunctionAuthDataWithContext) setAuthentication = nullptr;
    decltype(&smbc_setOptionUseKerberos) setUseKerberos = nullptr;
    decltype(&smbc_setOptionFallbackAfterKerberos) setFallbackAfterKerberos = nullptr;
    decltype(&smbc_setOptionNoAutoAnonymousLogin) setNoAutoAnonymousLogin = nullptr;
    decltype(&smbc_setTimeout) setTimeout = nullptr;
    decltype(&smbc_setPort) setPort = nullptr;
    decltype(&smbc_setDebug) setDebug = nullptr;
    // From here on the entries are getters: each returns the function a context uses for the
    // operation, which is why the callers below have two pairs of brackets.
    decltype(&smbc_getFunctionOpendir) opendir = nullptr;
    decltype(&smbc_getFunctionReaddir) readdir = nullptr;
    decltype(&smbc_getFunctionReaddirPlus) readdirPlus = nullptr;
    decltype(&smbc_getFunctionClosedir) closedir = nullptr;
    decltype(&smbc_getFunctionOpen) open = nullptr;
    decltype(&smbc_getFunctionFstat) fstat = nullptr;
    decltype(&smbc_getFunctionRead) read = nullptr;
    decltype(&smbc_getFunctionClose) close = nullptr;
};

// nullptr when the library is missing or lacks an entry. It stays loaded
// for the life of the process: it keeps threads and state of its own.
const SmbLibrary* smbLibrary() {
    // The lambda runs once, at the first call, and its result is kept even when it is nullptr: a
    // failed load is not tried again in this process.
    static const SmbLibrary* const library = []() -> const SmbLibrary* {
        // RTLD_NOW makes unresolved symbols fail here instead of at some later call; RTLD_LOCAL
        // keeps the library's symbols out of the lookups of libraries loaded afterwards.
        void* handle = dlopen("libsmbclient.so.0", RTLD_NOW | RTLD_LOCAL);
        if (!handle) return nullptr;
        static SmbLibrary lib;
        // The chain stops at the first entry that fails, and the partly filled table is then never
        // handed out.
        const bool complete =
            lookUp(handle, "smbc_new_context", lib.newContext) && lookUp(handle, "smbc_init_context", lib.initContext) &&
            lookUp(handle, "smbc_free_context", lib.freeContext) &&
            lookUp(handle, "smbc_getOptionUserData", lib.getUserData) &&
            lookUp(handle, "smbc_setOptionUserData", lib.setUserData) &&
            lookUp(handle, "smbc_setFunctionAuthDataWithContext", lib.setAuthentication) &&
            lookUp(handle, "smbc_setOptionUseKerberos", lib.setUseKerberos) &&
            lookUp(handle, "smbc_setOptionFallbackAfterKerberos", lib.setFallbackAfterKerberos) &&
            lookUp(handle, "smbc_setOptionNoAutoAnonymousLogin", lib.setNoAutoAnonymousLogin) &&
            lookUp(handle, "smbc_setTimeout", lib.setTimeout) && lookUp(handle, "smbc_setPort", lib.setPort) &&
            lookUp(handle, "smbc_setDebug", lib.setDebug) && lookUp(handle, "smbc_getFunctionOpendir", lib.opendir) &&
            lookUp(handle, "smbc_getFunctionReaddir", lib.readdir) &&
            lookUp(handle, "smbc_getFunctionReaddirPlus", lib.readdirPlus) &&
            lookUp(handle, "smbc_getFunctionClosedir", lib.closedir) && lookUp(handle, "smbc_getFunctionOpen", lib.open) &&
            lookUp(handle, "smbc_getFunctionFstat", lib.fstat) && lookUp(handle, "smbc_getFunctionRead", lib.read) &&
            lookUp(handle, "smbc_getFunctionClose", lib.close);
        return complete ? &lib : nullptr;
    }();
    return library;
}

// Cuts the value to fit and always ends it with a zero byte: with size 16, a value of 20 bytes
// gives its first 15 and the terminator. A size of 0 or less writes nothing.
void copyField(const std::string& value, char* out, int size) {
    if (size <= 0) return;
    const std::size_t n = std::min(value.size(), static_cast<std::size_t>(size - 1));
    std::memcpy(out, value.data(), n);
    out[n] = '\0';
}

void authenticate(SMBCCTX* ctx, const char*, const char*, char*, int, char* user, int userSize, char* password,
                  int passwordSize) {
    // The pointer is the one the constructor stored with setUserData; without it, both fields
    // become empty strings.
    const auto* login = static_cast<const SmbLogin*>(smbLibrary()->getUserData(ctx));
    copyField(login ? sjisToUtf8(login->user) : "", user, userSize);
    copyField(login ? sjisToUtf8(login->password) : "", password, passwordSize);
}

}  // namespace

SmbContext::SmbContext(SmbLogin login) : m_login(std::move(login)) {
    const SmbLibrary* lib = smbLibrary();
    if (!lib) return;
    SMBCCTX* ctx = lib->newContext();
    if (!ctx) return;
    // The context keeps the address of m_login, not a copy, so the member must stay in place for
    // as long as the context lives.
    lib->setUserData(ctx, &m_login);
    lib->setAuthentication(ctx, authenticate);
    lib->setUseKerberos(ctx, 0);
    lib->setFallbackAfterKerberos(ctx, 1);
    // Without a user the anonymous (guest) login is the one that counts; a
    // login given is never silently replaced by an anonymous one.
    lib->setNoAutoAnonymousLogin(ctx, m_login.user.empty() ? 0 : 1);
    // Clamped while still a long, so the cast to int cannot overflow: 0 becomes 1 and 700000
    // becomes 600000 milliseconds.
    lib->setTimeout(ctx, static_cast<int>(std::clamp<long>(netOptions().timeoutMs, 1, 600000)));
    lib->setPort(ctx, static_cast<uint16_t>(netOptions().port));
    lib->setDebug(ctx, 0);
    if (!lib->initContext(ctx)) {
        lib->freeContext(ctx, 1);
        return;
    }
    // Stored only after initContext has succeeded, so the destructor never frees a context that
    // was already freed above.
    m_ctx = ctx;
}

SmbContext::~SmbContext() {
    if (m_ctx) smbLibrary()->freeContext(m_ctx, 1);
}

SMBCFILE* SmbContext::openFolder(const std::string& url) const {
    return smbLibrary()->opendir(m_ctx)(m_ctx, url.c_str());
}

const smbc_dirent* SmbContext::readFolder(SMBCFILE* folder) const {
    return smbLibrary()->readdir(m_ctx)(m_ctx, folder);
}

const libsmb_file_info* SmbContext::readFolderPlus(SMBCFILE* folder) const {
    return smbLibrary()->readdirPlus(m_ctx)(m_ctx, folder);
}

void SmbContext::closeFolder(SMBCFILE* folder) const { smbLibrary()->closedir(m_ctx)(m_ctx, folder); }

SMBCFILE* SmbContext::openFile(const std::string& url, int flags) const {
    // The last argument is the mode for a newly created file and has no bearing on opening an
    // existing one.
    return smbLibrary()->open(m_ctx)(m_ctx, url.c_str(), flags, 0);
}

int SmbContext::statFile(SMBCFILE* file, struct stat* info) const {
    return smbLibrary()->fstat(m_ctx)(m_ctx, file, info);
}

ssize_t SmbContext::readFile(SMBCFILE* file, void* buffer, std::size_t size) const {
    return smbLibrary()->read(m_ctx)(m_ctx, file, buffer, size);
}

void SmbContext::closeFile(SMBCFILE* file) const { smbLibrary()->close(m_ctx)(m_ctx, file); }

}  // namespace platform

#include "platform/curl_library.h"

#include "platform/library_entry.h"

namespace platform {
namespace {

// The library under its soname, from the system's library path; it stays
// loaded to the end (libcurl is not made to be unloaded).
CurlFunctions load() {
    CurlFunctions f;
    void* library = dlopen("libcurl.so.4", RTLD_NOW | RTLD_LOCAL);
    if (!library) return f;
    const auto get = [library](auto& function, const char* name) { return lookUp(library, name, function); };
    f.loaded = get(f.easy_init, "curl_easy_init") && get(f.easy_cleanup, "curl_easy_cleanup") &&
               get(f.easy_reset, "curl_easy_reset") && get(f.easy_setopt, "curl_easy_setopt") &&
               get(f.easy_perform, "curl_easy_perform") && get(f.easy_getinfo, "curl_easy_getinfo") &&
               get(f.easy_strerror, "curl_easy_strerror") && get(f.slist_append, "curl_slist_append") &&
               get(f.slist_free_all, "curl_slist_free_all");
    return f;
}

}  // namespace

const CurlFunctions& curlLibrary() {
    static const CurlFunctions functions = load();
    return functions;
}

}  // namespace platform

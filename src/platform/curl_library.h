#pragma once
// libcurl, loaded when the first transfer needs it: a program that never
// goes online never loads it and the thirty libraries it brings, whose
// loading took about 8 ms of every start. The functions the internet
// classes call are looked up once; when libcurl cannot be loaded they are
// null, and a CurlHandle fails as when libcurl cannot make a handle.

#include <curl/curl.h>

namespace platform {

struct CurlFunctions {
    CURL* (*easy_init)() = nullptr;
    void (*easy_cleanup)(CURL*) = nullptr;
    void (*easy_reset)(CURL*) = nullptr;
    CURLcode (*easy_setopt)(CURL*, CURLoption, ...) = nullptr;
    CURLcode (*easy_perform)(CURL*) = nullptr;
    CURLcode (*easy_getinfo)(CURL*, CURLINFO, ...) = nullptr;
    const char* (*easy_strerror)(CURLcode) = nullptr;
    curl_slist* (*slist_append)(curl_slist*, const char*) = nullptr;
    void (*slist_free_all)(curl_slist*) = nullptr;
    // Every function was found.
    bool loaded = false;
};

// Loaded at the first call and kept for the life of the process.
const CurlFunctions& curlLibrary();

}  // namespace platform

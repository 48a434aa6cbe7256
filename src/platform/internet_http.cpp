// HttpGet over libcurl: no cache of our own, redirects followed within
// HTTP and HTTPS only, proxies from the environment as libcurl reads them.

#include "platform/internet.h"

#include "platform/curl_handle.h"
#include "platform/error_codes.h"

namespace platform {

HttpPage HttpGet(const std::string& url, long timeoutMs, std::size_t maxBytes) {
    if (url.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
        throw InternetError("Invalid address: it holds CR, LF or NUL", kErrorInvalidName);
    CurlHandle curl;
    curl.reset();
    StringSink sink;
    sink.limit = maxBytes;
    curl.set(CURLOPT_URL, url.c_str());
    curl.set(CURLOPT_PROTOCOLS_STR, "http,https");
    curl.set(CURLOPT_USERAGENT, "Pelkader");
    curl.setTimeouts(timeoutMs);
    curl.set(CURLOPT_WRITEFUNCTION, &writeToSink);
    curl.set(CURLOPT_WRITEDATA, &sink);
    CURLcode rc = curl.perform();
    if (rc != CURLE_OK && !sink.truncated) throw InternetError(curl.message(rc));
    HttpPage page;
    page.status = curl.responseCode();
    page.body = std::move(sink.data);
    page.truncated = sink.truncated;
    return page;
}

}  // namespace platform

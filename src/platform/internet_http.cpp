// httpGet over libcurl: no cache of our own, no redirect followed, the
// certificate of an HTTPS server checked against the system's store,
// proxies from the environment as libcurl reads them.

#include "platform/internet.h"

#include "platform/curl_handle.h"
#include "platform/error_codes.h"

#include <string_view>

namespace platform {

namespace {

constexpr std::string_view kTlsScheme = "https://";

bool isControlOrSpace(char c) { return static_cast<unsigned char>(c) <= 0x20 || c == 0x7f; }

// A host "name" or "name:port" that cannot change what the address means.
bool isPlainHost(std::string_view host) {
    if (host.empty()) return false;
    for (char c : host)
        if (isControlOrSpace(c) || static_cast<unsigned char>(c) >= 0x80 ||
            std::string_view("@/\\?#%").find(c) != std::string_view::npos)
            return false;
    return true;
}

// The request target keeps printable ASCII as it is (a query keeps its
// "?", "&" and "="); "#" starts no fragment and "\\" is no separator.
bool isPlainTargetByte(unsigned char b) { return b > 0x20 && b < 0x7f && b != '#' && b != '\\'; }

// The CURLOPT_XFERINFOFUNCTION of a page with a progress: non-zero stops
// the transfer. No exception may cross libcurl: one stops it too.
struct ProgressPoll {
    const TransferProgress& progress;
    bool stopped = false;
};

int pollProgress(void* target, curl_off_t, curl_off_t received, curl_off_t, curl_off_t) {
    auto* poll = static_cast<ProgressPoll*>(target);
    try {
        if (!poll->stopped) poll->stopped = !poll->progress(static_cast<std::int64_t>(received));
    } catch (...) {
        poll->stopped = true;
    }
    return poll->stopped ? 1 : 0;
}

}  // namespace

HttpPage httpGet(const std::string& url, long timeoutMs, std::size_t maxBytes, const TransferProgress& progress) {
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
    ProgressPoll poll{progress};
    if (progress) {
        curl.set(CURLOPT_XFERINFOFUNCTION, &pollProgress);
        curl.set(CURLOPT_XFERINFODATA, &poll);
        curl.set(CURLOPT_NOPROGRESS, 0L);
    }
    CURLcode rc = curl.perform();
    if (poll.stopped) throw InternetError("The transfer was stopped", kErrorOperationAborted);
    if (rc != CURLE_OK && !sink.truncated)
        throw InternetError(curl.message(rc), curl.responseCode() > 0 ? kErrorReadFault : 0);
    HttpPage page;
    page.status = curl.responseCode();
    page.body = std::move(sink.data);
    page.truncated = sink.truncated;
    return page;
}

HttpConnection::HttpConnection(const InternetSession& session, const std::string& host)
    : m_timeoutMs(session.timeoutMs) {
    const bool tls = std::string_view(host).starts_with(kTlsScheme);
    const std::string_view name = tls ? std::string_view(host).substr(kTlsScheme.size()) : std::string_view(host);
    if (!isPlainHost(name)) throw InternetError("Invalid server name", kErrorInvalidName);
    m_origin = (tls ? "https://" : "http://") + std::string(name);
}

HttpPage HttpConnection::Get(const std::string& object, std::size_t maxBytes,
                            const TransferProgress& progress) const {
    if (object.find_first_of(std::string_view("\r\n\0", 3)) != std::string::npos)
        throw InternetError("Invalid address: it holds CR, LF or NUL", kErrorInvalidName);
    return httpGet(m_origin + "/" + percentEncoded(object, isPlainTargetByte), m_timeoutMs, maxBytes, progress);
}

}  // namespace platform

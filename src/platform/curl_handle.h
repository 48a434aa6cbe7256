#pragma once
// An owned libcurl easy handle for the internet classes: it keeps libcurl's
// error text and the server's last reply line of each transfer, and turns
// a failure into InternetError. One handle serves a whole FTP connection:
// reset() clears the options between calls but keeps the live control
// connection, so libcurl logs in once and reuses it.

#include "platform/curl_library.h"
#include "platform/internet.h"

#include <string>
#include <vector>

namespace platform {

class CurlHandle {
public:
    // Throws InternetError when libcurl cannot make a handle.
    CurlHandle();
    ~CurlHandle();
    CurlHandle(const CurlHandle&) = delete;
    CurlHandle& operator=(const CurlHandle&) = delete;

    // Clears every option and sets the ones each call needs: the error
    // buffer, the reply-line capture, no signals. `secret` (a password) is
    // blanked out of every message this handle makes.
    void reset(const std::string& secret = {});

    template <typename T>
    void set(CURLoption option, T value) {
        CURLcode rc = curlLibrary().easy_setopt(m_curl, option, value);
        if (rc != CURLE_OK) throw InternetError(message(rc));
    }
    // Connecting (log-in included) may take `ms`, and so may a wait for a
    // reply or a stall of the data; a slow transfer that keeps moving goes on.
    void setTimeouts(long ms);
    // Commands sent after the transfer (CURLOPT_POSTQUOTE and the like);
    // the list lives until the next reset().
    void setCommands(CURLoption option, const std::vector<std::string>& commands);

    // Runs the transfer; libcurl's result.
    CURLcode perform();
    // Runs it and throws InternetError(message) on failure.
    void run();

    // libcurl's text for a failure, then the server's last reply line when
    // there was one; control bytes are blanked, UTF-8 replies shown in CP932.
    std::string message(CURLcode code) const;
    // The last reply code of the server (FTP) or the HTTP status.
    long responseCode() const;
    CURL* get() const { return m_curl; }

private:
    static std::size_t onHeader(char* data, std::size_t size, std::size_t count, void* self);

    CURL* m_curl;
    curl_slist* m_commands = nullptr;
    char m_error[CURL_ERROR_SIZE] = {};
    std::string m_lastReply;
    std::string m_secret;
};

// Received data kept in memory, up to `limit` bytes; more sets `truncated`
// and stops the transfer (perform() then reports a write error).
struct StringSink {
    std::string data;
    std::size_t limit = std::string().max_size();
    bool truncated = false;
    bool outOfMemory = false;
};
// The CURLOPT_WRITEFUNCTION for a StringSink given as CURLOPT_WRITEDATA.
std::size_t writeToSink(char* data, std::size_t size, std::size_t count, void* sink);

// `text` for a URL: each byte `keep` refuses written as "%XX".
std::string percentEncoded(std::string_view text, bool (*keep)(unsigned char));

}  // namespace platform

/*
 * Drives libcurl through the function table of curlLibrary() and gathers what a failure message
 * needs. reset() installs the error buffer and the header callback, so it has to run before a
 * transfer whose texts are wanted. perform() empties both texts, libcurl fills them during the
 * transfer, and message() joins them. The write callback and the URL encoder at the end use no
 * state of the handle.
 */
#include "platform/curl_handle.h"

#include "platform/encoding.h"

#include <new>

namespace platform {

namespace {

// A reply line as it may be shown: no line breaks or other control bytes,
// and UTF-8 text (what most servers send for names) in the system's CP932.
std::string showableReply(std::string line) {
    // Line ends go first; the loop below would turn them into trailing spaces.
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r' || line.back() == ' '))
        line.pop_back();
    for (char& c : line)
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7f) c = ' ';
    if (isAscii(line)) return line;
    bool lossless = false;
    std::string sjis = utf8ToSjis(line, &lossless);
    // When the conversion reports a loss, the bytes are shown as the server sent them.
    return lossless ? sjis : line;
}

void blankOut(std::string& text, const std::string& secret) {
    if (secret.empty()) return;
    for (std::size_t at = text.find(secret); at != std::string::npos; at = text.find(secret, at))
        text.replace(at, secret.size(), "****");
}

// Accepts "230 Done" and "230-Welcome" but not "HTTP/1.1 200", whose first character is no digit.
bool isReplyLine(const std::string& line) {
    return line.size() >= 4 && line[0] >= '1' && line[0] <= '5' && line[1] >= '0' && line[1] <= '9' &&
           line[2] >= '0' && line[2] <= '9' && (line[3] == ' ' || line[3] == '-');
}

}  // namespace

// A throw here means the destructor does not run, so it never calls the null functions of a
// library that failed to load.
CurlHandle::CurlHandle() : m_curl(curlLibrary().loaded ? curlLibrary().easy_init() : nullptr) {
    if (!m_curl) throw InternetError("libcurl could not be initialised");
}

CurlHandle::~CurlHandle() {
    curlLibrary().easy_cleanup(m_curl);
    curlLibrary().slist_free_all(m_commands);
}

void CurlHandle::reset(const std::string& secret) {
    // The options are cleared before the list is freed, so the handle no longer points to it. The
    // error text and secret are renewed before the first set(), whose failure message uses both.
    curlLibrary().easy_reset(m_curl);
    curlLibrary().slist_free_all(m_commands);
    m_commands = nullptr;
    m_error[0] = '\0';
    m_lastReply.clear();
    m_secret = secret;
    set(CURLOPT_ERRORBUFFER, m_error);
    set(CURLOPT_HEADERFUNCTION, &CurlHandle::onHeader);
    set(CURLOPT_HEADERDATA, this);
    set(CURLOPT_NOSIGNAL, 1L);
}

void CurlHandle::setTimeouts(long ms) {
    // Rounded up to whole seconds: 1500 ms gives 2 and 1 ms gives 1, never 0, which would switch
    // libcurl's low-speed check off.
    long seconds = ms <= 0 ? 1 : (ms + 999) / 1000;
    set(CURLOPT_CONNECTTIMEOUT_MS, ms <= 0 ? 1000L : ms);
    set(CURLOPT_SERVER_RESPONSE_TIMEOUT, seconds);
    set(CURLOPT_LOW_SPEED_LIMIT, 1L);
    set(CURLOPT_LOW_SPEED_TIME, seconds);
}

void CurlHandle::setCommands(CURLoption option, const std::vector<std::string>& commands) {
    curlLibrary().slist_free_all(m_commands);
    m_commands = nullptr;
    for (const std::string& c : commands) {
        curl_slist* grown = curlLibrary().slist_append(m_commands, c.c_str());
        // On failure slist_append leaves the old list as it was; m_commands still owns it, and the
        // destructor or the next reset() frees it.
        if (!grown) throw InternetError(curlLibrary().easy_strerror(CURLE_OUT_OF_MEMORY));
        m_commands = grown;
    }
    set(option, m_commands);
}

CURLcode CurlHandle::perform() {
    m_error[0] = '\0';
    m_lastReply.clear();
    return curlLibrary().easy_perform(m_curl);
}

void CurlHandle::run() {
    CURLcode rc = perform();
    if (rc != CURLE_OK) throw InternetError(message(rc));
}

std::string CurlHandle::message(CURLcode code) const {
    // libcurl does not fill the buffer for every error, hence the general text as a fallback.
    std::string text = m_error[0] ? m_error : curlLibrary().easy_strerror(code);
    if (!m_lastReply.empty()) text += " - " + showableReply(m_lastReply);
    blankOut(text, m_secret);
    return text;
}

long CurlHandle::responseCode() const {
    long code = 0;
    curlLibrary().easy_getinfo(m_curl, CURLINFO_RESPONSE_CODE, &code);
    return code;
}

// For FTP libcurl hands every reply line of the server to the header
// callback; an HTTP header line never starts with a reply code.
std::size_t CurlHandle::onHeader(char* data, std::size_t size, std::size_t count, void* self) {
    auto* handle = static_cast<CurlHandle*>(self);
    std::size_t bytes = size * count;
    try {
        std::string line(data, bytes);
        if (isReplyLine(line)) handle->m_lastReply = std::move(line);
    } catch (const std::bad_alloc&) {
        // An exception must not pass through libcurl's C code; returning fewer bytes than were
        // delivered makes it stop the transfer.
        return 0;
    }
    return bytes;
}

std::size_t writeToSink(char* data, std::size_t size, std::size_t count, void* target) {
    auto* sink = static_cast<StringSink*>(target);
    std::size_t bytes = size * count;
    // The data never grows past the limit, so this cannot wrap. With limit 10 and 8 bytes held, a
    // block of 5 adds 2 and stops; a block of exactly 2 is taken whole.
    std::size_t room = sink->limit - sink->data.size();
    try {
        if (bytes > room) {
            sink->data.append(data, room);
            sink->truncated = true;
            return 0;
        }
        sink->data.append(data, bytes);
    } catch (const std::bad_alloc&) {
        sink->outOfMemory = true;
        return 0;
    }
    return bytes;
}

std::string percentEncoded(std::string_view text, bool (*keep)(unsigned char)) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    for (char c : text) {
        // Unsigned, so that a byte above 0x7F indexes kHex correctly: 0x8A becomes "%8A".
        const auto b = static_cast<unsigned char>(c);
        if (keep(b)) {
            out += c;
        } else {
            out += '%';
            out += kHex[b >> 4];
            out += kHex[b & 15];
        }
    }
    return out;
}

}  // namespace platform

// FtpConnection over one libcurl easy handle. libcurl keeps the control
// connection open between calls, so the log-in happens once; every call
// names its folder or file by absolute path ("%2F" marks the root in the
// URL), so the server's own current folder never matters and ours is a
// string kept here. Folder commands run as CURLOPT_POSTQUOTE after a
// body-less request: CURLOPT_QUOTE would run before libcurl's CWD.

#include "platform/internet.h"

#include "platform/curl_handle.h"
#include "platform/error_codes.h"
#include "platform/file.h"
#include "platform/ftp_list_parse.h"
#include "platform/host_path.h"

#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <functional>
#include <limits>
#include <optional>
#include <string_view>

namespace platform {

namespace {

constexpr int kImplicitTlsPort = 990;

void refuseControlBytes(std::string_view path) {
    if (path.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos)
        throw InternetError("Invalid name: a server path may not hold CR, LF or NUL", kErrorInvalidName);
}

// The absolute form of `path` against `folder`: empty and "." components
// dropped, ".." going up (never above the root).
std::string resolvedPath(const std::string& folder, std::string_view path) {
    refuseControlBytes(path);
    std::string joined = !path.empty() && path[0] == '/' ? std::string(path) : folder + "/" + std::string(path);
    std::vector<std::string_view> parts;
    std::string_view rest = joined;
    while (!rest.empty()) {
        std::size_t slash = rest.find('/');
        std::string_view part = rest.substr(0, slash);
        rest.remove_prefix(slash == std::string_view::npos ? rest.size() : slash + 1);
        if (part.empty() || part == ".") continue;
        if (part == "..") {
            if (!parts.empty()) parts.pop_back();
        } else {
            parts.push_back(part);
        }
    }
    std::string out;
    for (std::string_view p : parts) (out += '/') += p;
    return out.empty() ? "/" : out;
}

// The unreserved characters of a URL and the path's "/".
bool isPlainPathByte(unsigned char b) {
    return (b >= 'a' && b <= 'z') || (b >= 'A' && b <= 'Z') || (b >= '0' && b <= '9') || b == '-' || b == '.' ||
           b == '_' || b == '~' || b == '/';
}

// "ftp://host:port" ("ftps://" for TLS from the start on port 990); a
// host that could change the URL's meaning is refused.
std::string serverUrl(const FtpLogin& login) {
    std::string host = login.host;
    if (host.size() > 2 && host.front() == '[' && host.back() == ']') host = host.substr(1, host.size() - 2);
    bool bad = host.empty() || login.port < 1 || login.port > 65535;
    for (char c : host)
        if (static_cast<unsigned char>(c) <= 0x20 || std::string_view("/\\?#@[]%").find(c) != std::string_view::npos)
            bad = true;
    if (bad) throw InternetError("Invalid server name or port", kErrorInvalidName);
    if (host.find(':') != std::string::npos) host = "[" + host + "]";
    const bool implicitTls = login.tls && login.port == kImplicitTlsPort;
    return (implicitTls ? "ftps://" : "ftp://") + host + ":" + std::to_string(login.port);
}

struct FileSink {
    int fd;
    const TransferProgress* progress = nullptr;
    std::int64_t received = 0;
    int error = 0;
    bool stopped = false;
};

// No exception may cross libcurl: a progress call that throws stops the
// transfer as a stop would.
bool goesOn(const TransferProgress& progress, std::int64_t received) {
    try {
        return progress(received);
    } catch (...) {
        return false;
    }
}

std::size_t writeToFile(char* data, std::size_t size, std::size_t count, void* target) {
    auto* sink = static_cast<FileSink*>(target);
    sink->error = writeAll(sink->fd, std::string_view(data, size * count));
    if (sink->error != kOk) return 0;
    sink->received += static_cast<std::int64_t>(size * count);
    if (sink->progress && *sink->progress && !goesOn(*sink->progress, sink->received)) {
        sink->stopped = true;
        return 0;
    }
    return size * count;
}

std::size_t readFromFile(char* buffer, std::size_t size, std::size_t count, void* source) {
    auto* file = static_cast<File*>(source);
    std::size_t n = file->read(buffer, size * count);
    return n == 0 && file->error() != kOk ? CURL_READFUNC_ABORT : n;
}

bool isReplyRefusingCommand(long code) { return code >= 500 && code <= 504; }

void refuseIfOutOfMemory(const StringSink& sink, const std::string& what) {
    if (sink.outOfMemory) throw InternetError("Not enough memory for " + what, kErrorNotEnoughMemory);
}

// The stop poll of one listing; once it said stop it says so again
// without asking, as libcurl may call it once more while it ends.
struct StopPoll {
    const std::function<bool()>& stopRequested;
    bool stopped = false;
};

// The CURLOPT_XFERINFOFUNCTION of a listing that may be stopped: libcurl
// calls it as data arrives and about once a second while it waits; non-zero
// ends the transfer. No exception may cross libcurl: one stops it too.
int pollStop(void* target, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    auto* poll = static_cast<StopPoll*>(target);
    try {
        if (!poll->stopped) poll->stopped = poll->stopRequested();
    } catch (...) {
        poll->stopped = true;
    }
    return poll->stopped ? 1 : 0;
}

// A listing's text as received and how its transfer ended; no end: it
// failed with `rc`.
struct ReceivedListing {
    StringSink sink;
    CURLcode rc = CURLE_OK;
    std::optional<FtpListing::End> end;

    // What may be read: a listing that ended early loses its partial last
    // line, which could name another file than the one the server has.
    std::string_view text() const {
        std::string_view all = sink.data;
        if (end == FtpListing::End::Complete) return all;
        std::size_t nl = all.rfind('\n');
        return nl == std::string_view::npos ? std::string_view() : all.substr(0, nl + 1);
    }
};

}  // namespace

FtpListLimits rowBoundListLimits(std::size_t rows, std::function<bool()> stopRequested) {
    constexpr std::size_t kBytesPerRow = 512;
    constexpr std::size_t kLeastBytes = 64 * 1024;
    const std::size_t most = std::numeric_limits<std::size_t>::max() / kBytesPerRow;
    return {std::max(std::min(rows, most) * kBytesPerRow, kLeastBytes), rows, std::move(stopRequested)};
}

struct FtpConnection::Impl {
    FtpLogin login;
    std::string server;
    std::string cwd = "/";
    enum class Mlsd { Unknown, Yes, No } mlsd = Mlsd::Unknown;
    CurlHandle curl;

    std::string resolved(std::string_view path) const { return resolvedPath(cwd, path); }

    std::string folderUrl(const std::string& folder) const {
        if (folder == "/") return server + "/%2F";
        return server + "/%2F" + percentEncoded(folder.substr(1), isPlainPathByte) + "/";
    }

    std::string fileUrl(std::string_view path) const {
        std::string file = resolved(path);
        if (file == "/") throw InternetError("Invalid name: the root is not a file", kErrorInvalidName);
        return server + "/%2F" + percentEncoded(file.substr(1), isPlainPathByte);
    }

    // The handle reset for one call on `url`.
    void prepare(const std::string& url) {
        curl.reset(login.password);
        curl.set(CURLOPT_URL, url.c_str());
        curl.set(CURLOPT_PROTOCOLS_STR, login.tls ? "ftps,ftp" : "ftp");
        if (login.tls) {
            curl.set(CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
            if (!login.caFile.empty()) curl.set(CURLOPT_CAINFO, login.caFile.c_str());
        }
        if (!login.user.empty()) {
            curl.set(CURLOPT_USERNAME, login.user.c_str());
            curl.set(CURLOPT_PASSWORD, login.password.c_str());
        }
        curl.setTimeouts(login.timeoutMs);
        curl.set(CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
        if (!login.passive) curl.set(CURLOPT_FTPPORT, "-");
    }

    // A body-less request on the folder: libcurl logs in if need be and
    // changes into it, then sends `commands`.
    void enter(const std::string& folder, const std::vector<std::string>& commands = {}) {
        prepare(folderUrl(folder));
        curl.set(CURLOPT_NOBODY, 1L);
        if (!commands.empty()) curl.setCommands(CURLOPT_POSTQUOTE, commands);
        curl.run();
    }

    // A folder listing with `request` (MLSD or LIST) as text, within `limits`.
    ReceivedListing listing(const std::string& folder, const char* request, const FtpListLimits& limits) {
        ReceivedListing got;
        got.sink.limit = limits.maxBytes;
        StopPoll poll{limits.stopRequested};
        prepare(folderUrl(folder));
        curl.set(CURLOPT_CUSTOMREQUEST, request);
        curl.set(CURLOPT_WRITEFUNCTION, &writeToSink);
        curl.set(CURLOPT_WRITEDATA, &got.sink);
        if (limits.stopRequested) {
            curl.set(CURLOPT_XFERINFOFUNCTION, &pollStop);
            curl.set(CURLOPT_XFERINFODATA, &poll);
            curl.set(CURLOPT_NOPROGRESS, 0L);
        }
        got.rc = curl.perform();
        refuseIfOutOfMemory(got.sink, "the listing of " + folder);
        // A stop asked for while a refusal of MLSD ends the transfer still
        // stops: the user said so, and no LIST may follow.
        if (got.rc == CURLE_OK) got.end = FtpListing::End::Complete;
        else if (got.sink.truncated) got.end = FtpListing::End::Cut;
        else if (poll.stopped) got.end = FtpListing::End::Stopped;
        return got;
    }
};

FtpConnection::FtpConnection(FtpLogin login) : m_impl(std::make_unique<Impl>()) {
    m_impl->server = serverUrl(login);
    m_impl->login = std::move(login);
    m_impl->prepare(m_impl->server + "/");
    m_impl->curl.set(CURLOPT_NOBODY, 1L);
    m_impl->curl.run();
    char* entry = nullptr;
    curlLibrary().easy_getinfo(m_impl->curl.get(), CURLINFO_FTP_ENTRY_PATH, &entry);
    if (entry && entry[0] == '/') m_impl->cwd = resolvedPath("/", entry);
}

FtpConnection::~FtpConnection() = default;

std::string FtpConnection::GetCurrentDirectory() const { return m_impl->cwd; }

void FtpConnection::SetCurrentDirectory(const std::string& folder) {
    std::string target = m_impl->resolved(folder);
    m_impl->enter(target);
    m_impl->cwd = target;
}


FtpListing FtpConnection::List(const std::string& folder, const FtpListLimits& limits) {
    Impl& d = *m_impl;
    std::string target = d.resolved(folder);
    if (d.mlsd != Impl::Mlsd::No) {
        ReceivedListing got = d.listing(target, "MLSD", limits);
        if (got.end) {
            // A stop before any data says nothing of whether MLSD is known.
            if (got.end != FtpListing::End::Stopped || !got.sink.data.empty()) d.mlsd = Impl::Mlsd::Yes;
            return {parseMlsdListing(got.text(), limits.maxEntries), *got.end};
        }
        if (d.mlsd == Impl::Mlsd::Yes || !isReplyRefusingCommand(d.curl.responseCode()))
            throw InternetError(d.curl.message(got.rc));
        d.mlsd = Impl::Mlsd::No;
    }
    ReceivedListing got = d.listing(target, "LIST", limits);
    if (!got.end) throw InternetError(d.curl.message(got.rc));
    return {parseListListing(got.text(), static_cast<std::int64_t>(std::time(nullptr)), limits.maxEntries), *got.end};
}

std::string FtpConnection::ReadFile(const std::string& remotePath) {
    StringSink sink;
    m_impl->prepare(m_impl->fileUrl(remotePath));
    m_impl->curl.set(CURLOPT_WRITEFUNCTION, &writeToSink);
    m_impl->curl.set(CURLOPT_WRITEDATA, &sink);
    if (CURLcode rc = m_impl->curl.perform(); rc != CURLE_OK) {
        refuseIfOutOfMemory(sink, remotePath);
        throw InternetError(m_impl->curl.message(rc));
    }
    return std::move(sink.data);
}

void FtpConnection::GetFile(const std::string& remotePath, const std::string& localSystemPath, bool failIfExists) {
    GetFile(remotePath, localSystemPath, failIfExists, TransferProgress());
}

void FtpConnection::GetFile(const std::string& remotePath, const std::string& localSystemPath, bool failIfExists,
                            const TransferProgress& progress) {
    std::string url = m_impl->fileUrl(remotePath);
    HostPath target = toHostPath(localSystemPath);
    if (!target) throw InternetError("Cannot write " + localSystemPath, target.error);
    struct stat st;
    if (failIfExists && lstat(target.path.c_str(), &st) == 0)
        throw InternetError("The file exists: " + localSystemPath, kErrorFileExists);
    TempFile part(target.path);
    if (part.error() != kOk) throw InternetError("Cannot write " + localSystemPath, part.error());
    FileSink sink{part.fd(), &progress};
    m_impl->prepare(url);
    m_impl->curl.set(CURLOPT_WRITEFUNCTION, &writeToFile);
    m_impl->curl.set(CURLOPT_WRITEDATA, &sink);
    CURLcode rc = m_impl->curl.perform();
    if (sink.stopped) throw InternetError("The transfer was stopped", kErrorOperationAborted);
    if (sink.error != kOk) throw InternetError("Cannot write " + localSystemPath, sink.error);
    if (rc != CURLE_OK) throw InternetError(m_impl->curl.message(rc));
    fchmod(part.fd(), 0644);  // the temporary is made private; the copy is an ordinary file
    if (int err = part.commit(!failIfExists); err != kOk)
        throw InternetError((err == kErrorFileExists ? "The file exists: " : "Cannot write ") + localSystemPath, err);
}

void FtpConnection::PutFile(const std::string& localSystemPath, const std::string& remotePath) {
    std::string url = m_impl->fileUrl(remotePath);
    File source(localSystemPath, File::Mode::Read);
    if (!source.isOpen()) throw InternetError("Cannot read " + localSystemPath, source.error());
    m_impl->prepare(url);
    m_impl->curl.set(CURLOPT_UPLOAD, 1L);
    m_impl->curl.set(CURLOPT_READFUNCTION, &readFromFile);
    m_impl->curl.set(CURLOPT_READDATA, &source);
    m_impl->curl.set(CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(source.size()));
    CURLcode rc = m_impl->curl.perform();
    if (source.error() != kOk) throw InternetError("Cannot read " + localSystemPath, source.error());
    if (rc != CURLE_OK) throw InternetError(m_impl->curl.message(rc));
}

void FtpConnection::Rename(const std::string& from, const std::string& to) {
    m_impl->enter(m_impl->cwd, {"RNFR " + m_impl->resolved(from), "RNTO " + m_impl->resolved(to)});
}

void FtpConnection::Remove(const std::string& remotePath) {
    m_impl->enter(m_impl->cwd, {"DELE " + m_impl->resolved(remotePath)});
}

void FtpConnection::CreateDirectory(const std::string& remotePath) {
    m_impl->enter(m_impl->cwd, {"MKD " + m_impl->resolved(remotePath)});
}

void FtpConnection::RemoveDirectory(const std::string& remotePath) {
    m_impl->enter(m_impl->cwd, {"RMD " + m_impl->resolved(remotePath)});
}

}  // namespace platform

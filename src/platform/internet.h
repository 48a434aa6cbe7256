#pragma once
// The internet classes the system uses: an FTP connection (list, get, put,
// rename, delete, create and remove folders, current folder, binary read)
// and HTTP GET, over libcurl. Every failure throws InternetError carrying
// libcurl's message followed by the server's last reply line, if any (the
// password never appears); callers catch it around each network call, show
// the message and close the connection. Transfers run to the end of the
// data, never stopping at a short read. A dead or silent server fails
// within the login's time-out.

#include <cstdint>
#include <functional>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

class InternetError : public std::runtime_error {
public:
    // `error` is a Windows error code (error_codes.h) when the failure is a
    // local one or a refused name (80: the local target exists), else 0.
    explicit InternetError(const std::string& message, int error = 0)
        : std::runtime_error(message), m_error(error) {}
    int error() const { return m_error; }

private:
    int m_error;
};

// One entry of an FTP folder listing. `name` holds the server's bytes as
// they came (the caller decides how to decode and whether to accept them).
struct FtpEntry {
    std::string name;
    bool isDirectory = false;
    std::int64_t size = 0;   // 0 for a folder
    std::int64_t mtime = 0;  // seconds since 1970, UTC as the server reports it; 0 unknown
};

// Bounds of one folder listing, which a server may make huge or endless.
struct FtpListLimits {
    // The listing text read at most; a longer listing is cut there, and
    // only its complete lines are read, so no name is ever cut short.
    std::size_t maxBytes = std::numeric_limits<std::size_t>::max();
    // The entries kept at most; the lines after them are dropped unread.
    std::size_t maxEntries = std::numeric_limits<std::size_t>::max();
    // Polled while the listing is requested and arrives (the user's Esc);
    // true stops it, and the complete lines read so far are kept.
    std::function<bool()> stopRequested;
};

// The bounds every folder listing of the system is read within, for a
// reader that keeps at most `rows` entries: 512 bytes of text a row (and
// 64 KiB at least). An MLSD line with every fact and a 255-byte name stays
// under 400 bytes, so a real listing runs out of rows first, while a huge
// listing or one endless line stops at the byte bound (End::Cut).
FtpListLimits rowBoundListLimits(std::size_t rows, std::function<bool()> stopRequested = {});

struct FtpListing {
    std::vector<FtpEntry> entries;
    enum class End { Complete, Cut, Stopped } end = End::Complete;  // Cut: maxBytes reached
};

struct FtpLogin {
    std::string host;       // host name or address
    int port = 21;
    std::string user;       // empty: anonymous
    std::string password;   // never logged or shown
    bool passive = true;
    long timeoutMs = 30000; // connect, and the longest wait for a reply or for data
    // FTPS: the control and data connections in TLS, the server's
    // certificate checked against `caFile` (empty: the system's store).
    // Port 990 speaks TLS from the start; any other port asks for it with
    // AUTH TLS, and a server that refuses fails the log-in: nothing, the
    // password least of all, goes out in the clear.
    bool tls = false;
    std::string caFile;
};

// Called after each piece of a download is written, with the bytes
// received so far; false stops the transfer.
using TransferProgress = std::function<bool(std::int64_t received)>;

class FtpConnection {
public:
    // Connects and logs in (an empty user logs in anonymously); throws
    // InternetError when that fails. The current folder starts as the
    // folder the server logs in to. The control connection is kept open
    // between calls; one the server dropped is opened and logged in again.
    explicit FtpConnection(FtpLogin login);
    ~FtpConnection();
    FtpConnection(const FtpConnection&) = delete;
    FtpConnection& operator=(const FtpConnection&) = delete;

    // Server paths are '/'-separated and absolute ("/pub/a.txt"), or
    // relative to the current folder; "." and ".." are resolved here. A
    // path holding CR, LF or NUL is refused (InternetError, code 123)
    // before anything is sent, so no name can add a command of its own.
    std::string GetCurrentDirectory() const;
    void SetCurrentDirectory(const std::string& folder);  // checks the folder exists

    // The entries of a folder ("" = the current folder) within `limits`,
    // "." and ".." left out: MLSD when the server has it, else LIST (Unix
    // and DOS forms). Throws when the server refuses the listing, never for
    // a cut or a stop.
    FtpListing List(const std::string& folder, const FtpListLimits& limits);

    // Reads a whole remote file into memory (binary).
    std::string ReadFile(const std::string& remotePath);
    // Downloads to / uploads from a local file (system path). GetFile
    // writes beside the target and renames, so a failed transfer leaves no
    // half file; failIfExists refuses an existing local target (code 80)
    // and otherwise it is replaced. PutFile replaces an existing remote file.
    void GetFile(const std::string& remotePath, const std::string& localSystemPath, bool failIfExists);
    // The same, reporting each piece to `progress`; a stop it asks for
    // throws InternetError with code 995 and leaves no local file.
    void GetFile(const std::string& remotePath, const std::string& localSystemPath, bool failIfExists,
                 const TransferProgress& progress);
    void PutFile(const std::string& localSystemPath, const std::string& remotePath);

    void Rename(const std::string& from, const std::string& to);
    void Remove(const std::string& remotePath);
    void CreateDirectory(const std::string& remotePath);
    void RemoveDirectory(const std::string& remotePath);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

struct HttpPage {
    long status = 0;         // the response's status; a redirect (3xx) is not followed
    std::string body;        // the body as sent, error pages included
    bool truncated = false;  // the page was longer than the limit; body holds the start
};

// HTTP (or HTTPS, with the server's certificate checked) GET of a whole
// page. Redirects are not followed: the page code answers 301, 302 and
// 303 with its own message. The body is read to its end or to `maxBytes`.
// Throws InternetError when no response arrives (bad address, refused,
// timed out), and with code 30 when the response began but its body broke
// off; an HTTP error status is not a failure. `progress` hears of the
// bytes received as they come, and about once a second while none do; a
// stop it asks for throws InternetError with code 995.
HttpPage httpGet(const std::string& url, long timeoutMs = 30000, std::size_t maxBytes = 10000000,
                 const TransferProgress& progress = {});

// What a session gives its connections: the time-out of each wait.
struct InternetSession {
    long timeoutMs = 30000;
};

// Where the GET requests of one page fetch go: "http://" or "https://",
// the host and its port. Connecting happens with each request.
class HttpConnection {
public:
    // `host` is "name", "name:port" or either after "https://" (TLS);
    // a host that could change the address's meaning (blanks, control
    // bytes, "@", "/", "?", "#", "\") throws InternetError, code 123.
    HttpConnection(const InternetSession& session, const std::string& host);
    // GET of `object` (the address after the host's "/"; bytes outside
    // printable ASCII are sent percent-encoded, CR, LF and NUL refused).
    HttpPage Get(const std::string& object, std::size_t maxBytes = 10000000,
                 const TransferProgress& progress = {}) const;
    const std::string& origin() const { return m_origin; }

private:
    std::string m_origin;
    long m_timeoutMs;
};

}  // namespace platform

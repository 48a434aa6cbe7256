#pragma once
// The internet classes the system uses: an FTP connection (list, get, put,
// rename, delete, create and remove folders, current folder, binary read)
// and HTTP GET, over libcurl. Every failure throws InternetError carrying
// libcurl's message (or the server's reply); callers catch it around each
// network call, show the message and close the connection. Transfers run to
// the end of the data, never stopping at a short read.

#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace platform {

class InternetError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// One entry of an FTP folder listing. `name` holds the server's bytes as
// they came (the caller decides how to decode and whether to accept them).
struct FtpEntry {
    std::string name;
    bool isDirectory = false;
    std::int64_t size = 0;
    std::int64_t mtime = 0;  // seconds since 1970, UTC as the server reports it; 0 unknown
};

struct FtpLogin {
    std::string host;       // host name or address
    int port = 21;
    std::string user;       // empty: anonymous
    std::string password;   // never logged or shown
    bool passive = true;
    long timeoutMs = 30000; // connect, send and receive
};

class FtpConnection {
public:
    // Connects and logs in; throws InternetError when that fails.
    explicit FtpConnection(FtpLogin login);
    ~FtpConnection();
    FtpConnection(const FtpConnection&) = delete;
    FtpConnection& operator=(const FtpConnection&) = delete;

    // Server paths are '/'-separated and absolute ("/pub/a.txt"), or
    // relative to the current folder.
    std::string GetCurrentDirectory() const;
    void SetCurrentDirectory(const std::string& folder);  // checks the folder exists

    // The entries of a folder ("" = the current folder), "." and ".." left out.
    std::vector<FtpEntry> List(const std::string& folder = "");

    // Reads a whole remote file into memory (binary).
    std::string ReadFile(const std::string& remotePath);
    // Downloads to / uploads from a local file (system path). GetFile
    // writes beside the target and renames, so a failed transfer leaves no
    // half file; failIfExists refuses an existing local target.
    void GetFile(const std::string& remotePath, const std::string& localSystemPath, bool failIfExists);
    void PutFile(const std::string& localSystemPath, const std::string& remotePath);

    void Rename(const std::string& from, const std::string& to);
    void Remove(const std::string& remotePath);
    void CreateDirectory(const std::string& remotePath);
    void RemoveDirectory(const std::string& remotePath);

private:
    struct Impl;
    std::unique_ptr<Impl> m_impl;
};

// HTTP GET of a whole page (no cache); throws InternetError.
std::string HttpGet(const std::string& url, long timeoutMs = 30000);

}  // namespace platform

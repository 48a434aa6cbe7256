#pragma once
// A real FTP server for tests (pyftpdlib, ftp_server.py) on 127.0.0.1,
// serving a folder the test made. Started by the constructor, stopped by
// the destructor.

#include "support/server_process.h"

#include <string>

namespace test {

struct FtpServerOptions {
    std::string root;                    // the served host folder
    std::string user = "tester";         // empty: no named account
    std::string password = "pw-7Hq2zX";  // the named account's password
    bool anonymous = false;              // also an anonymous, read-only login on root
    bool utf8Names = true;               // false: names travel as CP932 bytes
    bool mlsd = true;                    // false: MLSD refused as an unknown command
    std::string listing;                 // a host file whose bytes answer every LIST and MLSD
    bool endlessListing = false;         // those bytes repeated without end
    std::string listingFolder;           // not empty: only the folders of this name answer so
    int rate = 0;                        // bytes a second of every data transfer; 0 no limit
};

class FtpServer {
public:
    explicit FtpServer(FtpServerOptions options);

    int port() const { return m_process.port(); }
    const FtpServerOptions& options() const { return m_options; }
    void kill() { m_process.kill(); }

private:
    FtpServerOptions m_options;
    ServerProcess m_process;
};

}  // namespace test

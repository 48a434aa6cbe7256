#pragma once
// A test server run from a python script beside this file under
// /usr/bin/python3 (Debian's modules; another python first on PATH would
// lack them). The script gets "--port-file FILE" added to its arguments and
// writes its port there once it listens: the constructor polls for that
// file and throws std::runtime_error when the script ends first or never
// gets there. The destructor stops it with SIGTERM and waits for it.

#include "support/temp_dir.h"

#include <sys/types.h>

#include <string>
#include <vector>

namespace test {

class ServerProcess {
public:
    ServerProcess(const std::string& script, std::vector<std::string> args);
    ~ServerProcess();
    ServerProcess(const ServerProcess&) = delete;
    ServerProcess& operator=(const ServerProcess&) = delete;

    int port() const { return m_port; }
    // Kills the server at once (SIGKILL), as a crash would: open
    // connections break off mid-transfer.
    void kill();

private:
    void stop();

    TempDir m_state;  // the port file, outside the served folder
    pid_t m_pid = -1;
    int m_port = 0;
};

}  // namespace test

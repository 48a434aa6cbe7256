#pragma once
// A real Samba server for tests: smbd from Debian, with a configuration,
// state folders and a password database of its own, serving the shares
// given on 127.0.0.1 port 445 inside a private network namespace, so
// nothing else on the machine is reached and no port is shared.
//
// The user is the account the tests run as (Samba maps its logins onto
// system accounts); `enterPrivateNetwork` must run first, before the
// process starts threads of its own. Both need root: the tests skip
// without it.

#include "support/temp_dir.h"

#include <sys/types.h>

#include <string>
#include <vector>

namespace test {

// Moves the calling process into a network namespace of its own with only
// the loopback device, up. False when the system refuses (not root).
bool enterPrivateNetwork();

struct SmbShare {
    std::string name;
    std::string hostPath;
    std::string comment;
    bool guest = false;  // readable without a login
    bool printer = false;  // a print queue in place of a folder
};

class SmbServer {
public:
    // Starts smbd with the shares and one user (the current account) with
    // `password`; throws std::runtime_error when smbd does not listen.
    SmbServer(std::vector<SmbShare> shares, const std::string& password);
    ~SmbServer();
    SmbServer(const SmbServer&) = delete;
    SmbServer& operator=(const SmbServer&) = delete;

    // The account name the server knows the password of.
    const std::string& user() const { return m_user; }
    // Stops the server now (a dead server for the tests that need one).
    void stop();

private:
    TempDir m_state;
    std::string m_user;
    pid_t m_pid = -1;
};

// True when smbd is installed (the package samba).
bool smbdAvailable();

// Readies a test of the network walk: smbd there, the private network
// entered, the walk's options at their defaults with a time-out of
// `timeoutMs`. "" when ready, else why the test is skipped.
std::string enterSmbTest(long timeoutMs);

}  // namespace test

// Runs a program beside a real Samba server for the screenshot script:
// enters a network namespace of its own, serves FOLDER as the shares "docs"
// (the current account, password "secret") and "pub" (guest) on 127.0.0.1,
// saves network slot J for that server with the login into the settings of
// the program folder ($DUOPAN_HOME), then runs the command and ends with its
// exit status. 77 when the namespace or smbd is not to be had (not root).
//   app_smb_shot_host FOLDER COMMAND [ARGUMENT...]
#include "doc/pkd_doc.h"
#include "support/smb_server.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <exception>
#include <memory>

namespace {

constexpr int kSkipped = 77;
constexpr int kSlotJ = 31;

int runCommand(char** argv) {
    const pid_t pid = ::fork();
    if (pid < 0) return 1;
    if (pid == 0) {
        ::execvp(argv[0], argv);
        std::perror(argv[0]);
        ::_exit(127);
    }
    int status = 0;
    while (::waitpid(pid, &status, 0) < 0) {
    }
    return WIFEXITED(status) ? WEXITSTATUS(status) : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s FOLDER COMMAND [ARGUMENT...]\n", argv[0]);
        return 2;
    }
    if (const std::string why = test::enterSmbTest(30000); !why.empty()) {
        std::fprintf(stderr, "no Samba server here: %s\n", why.c_str());
        return kSkipped;
    }
    std::unique_ptr<test::SmbServer> server;
    try {
        server = std::make_unique<test::SmbServer>(
            std::vector<test::SmbShare>{{"docs", argv[1], "Documents", false}, {"pub", argv[1], "Public", true}},
            "secret");
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return kSkipped;
    }
    {
        CPkdDoc doc(nullptr, "");
        doc.LoadSettings();
        doc.sys_val[kSlotJ] = "J:~srv~/127.0.0.1;USER=" + server->user() + ";PWRD=secret";
        doc.SaveSysSettings();
    }
    return runCommand(argv + 2);
}

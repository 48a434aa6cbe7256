/*
 * Finds the host folder on which the desktop has mounted a share, and can ask the desktop to mount
 * it first. Both entry points let splitShare check the path and return an empty string for
 * anything but a bare share. mountShareOnDesktop starts gio through runWithInput, which feeds it
 * the login over a pipe and waits for its exit status; the mount point itself then comes from
 * desktopShareMount, which searches the gvfs folder.
 */
#include "platform/share_mount.h"

#include "platform/encoding.h"
#include "platform/net_resources.h"
#include "platform/sjis.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <thread>
#include <vector>

// POSIX leaves this declaration to the program; it hands the child the same environment as this
// process.
extern char** environ;

namespace platform {
namespace {

std::string runtimeFolder() {
    const char* dir = std::getenv("XDG_RUNTIME_DIR");
    if (dir && *dir) return dir;
    return "/run/user/" + std::to_string(::getuid());
}

// The value of "key=" in a gvfs mount name's comma-separated list.
std::string mountField(const std::string& name, const std::string& key) {
    // Whole fields are compared from their start, so a key cannot match inside a value. With
    // "smb-share:server=srv,share=docs" and the key "share", the field at 10 does not match, the
    // next one starts at 21, and "docs" is returned.
    const std::size_t colon = name.find(':');
    std::size_t at = colon == std::string::npos ? 0 : colon + 1;
    while (at < name.size()) {
        std::size_t end = name.find(',', at);
        if (end == std::string::npos) end = name.size();
        if (name.compare(at, key.size() + 1, key + "=") == 0) return name.substr(at + key.size() + 1, end - at - key.size() - 1);
        at = end + 1;
    }
    return "";
}

// "\\srv\share" as its server and share names (UTF-8, lower case); false
// for anything else.
bool splitShare(const std::string& unc, std::string& server, std::string& share) {
    if (unc.rfind("\\\\", 0) != 0) return false;
    const std::size_t cut = findChar(unc, '\\', 2);
    // A further backslash means a folder below the share, or a trailing separator, and is refused:
    // "\\srv\share\dir" does not count as a share.
    if (cut == npos || cut == 2 || findChar(unc, '\\', cut + 1) != npos) return false;
    server = makeLower(serverNameOf(std::string_view(unc).substr(2, cut - 2)));
    share = makeLower(serverNameOf(std::string_view(unc).substr(cut + 1)));
    return !share.empty();
}

bool writeAllTo(int fd, const std::string& text) {
    std::size_t done = 0;
    while (done < text.size()) {
        const ssize_t n = ::write(fd, text.data() + done, text.size() - done);
        // A write may take only part of the text or be interrupted by a signal; both continue from
        // the first unwritten byte.
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<std::size_t>(n);
    }
    return true;
}

// Runs the argument vector with `input` on its standard input and its
// output thrown away; true when it ran and ended with 0 within the wait.
bool runWithInput(const std::vector<std::string>& args, const std::string& input, long waitMs) {
    int pipeFds[2];
    // Close-on-exec keeps the pipe's own descriptors out of the child. If it inherited the writing
    // end, it would never see the end of its input; the copy made on descriptor 0 stays open.
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) return false;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[0], 0);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    std::vector<char*> argv;
    // The pointers lead into the strings of args, which must stay unchanged until the spawn call
    // has returned.
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    pid_t pid = -1;
    const int spawned = ::posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    ::close(pipeFds[0]);
    if (spawned != 0) {
        ::close(pipeFds[1]);
        return false;
    }
    // A program that stops reading must not end this process.
    struct sigaction ignore {}, previous{};
    ignore.sa_handler = SIG_IGN;
    ::sigaction(SIGPIPE, &ignore, &previous);
    // The result is not used: a program may close its input early and still succeed, so its exit
    // status decides.
    writeAllTo(pipeFds[1], input);
    ::sigaction(SIGPIPE, &previous, nullptr);
    ::close(pipeFds[1]);
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(waitMs);
    for (;;) {
        // Polled without blocking so that the deadline can be checked between looks, about every
        // 20 ms.
        const pid_t done = ::waitpid(pid, &status, WNOHANG);
        // Ending by a signal counts as failure, just like a nonzero exit status.
        if (done == pid) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (done < 0 && errno != EINTR) return false;
        // Past the deadline the child is killed and then waited for, so that no zombie process
        // remains.
        if (std::chrono::steady_clock::now() > deadline) {
            ::kill(pid, SIGKILL);
            ::waitpid(pid, &status, 0);
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
}

}  // namespace

std::string desktopShareMount(const std::string& unc) {
    std::string server, share;
    if (!splitShare(unc, server, share)) return "";
    const std::string gvfs = runtimeFolder() + "/gvfs";
    DIR* dir = ::opendir(gvfs.c_str());
    if (!dir) return "";
    std::string found;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name.rfind("smb-share:", 0) != 0) continue;
        if (makeLower(mountField(name, "server")) != server || makeLower(mountField(name, "share")) != share) continue;
        struct stat st {};
        // An entry that matches by name but cannot be reached as a folder is passed over, and the
        // search goes on.
        if (::stat((gvfs + "/" + name).c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
            found = gvfs + "/" + name;
            break;
        }
    }
    ::closedir(dir);
    return found;
}

std::string mountShareOnDesktop(const std::string& unc, const SmbLogin& login) {
    std::string server, share;
    if (!splitShare(unc, server, share)) return "";
    const std::string url = smbUrlOfUnc(unc);
    std::vector<std::string> args{"gio", "mount"};
    // gio asks for the user, the domain (an empty line keeps its default)
    // and the password, one line each.
    std::string answers;
    // An anonymous mount leaves the answers empty, so gio's input ends at once. Names and
    // passwords are held in Shift-JIS and converted to UTF-8 for gio.
    if (login.user.empty()) args.push_back("--anonymous");
    else answers = sjisToUtf8(login.user) + "\n\n" + sjisToUtf8(login.password) + "\n";
    args.push_back(url);
    // The limit keeps the wait between 1 ms and ten minutes: a timeout of 0 becomes 1, and 900000
    // becomes 600000.
    if (!runWithInput(args, answers, std::clamp<long>(netOptions().timeoutMs, 1, 600000))) return "";
    return desktopShareMount(unc);
}

}  // namespace platform

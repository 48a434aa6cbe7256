#include "support/smb_server.h"

#include "support/run_process.h"

#include "platform/net_resources.h"

#include <arpa/inet.h>
#include <fcntl.h>
#include <net/if.h>
#include <netinet/in.h>
#include <pwd.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>
#include <stdexcept>
#include <thread>

namespace test {
namespace {

constexpr const char* kSmbd = "/usr/sbin/smbd";
constexpr const char* kSmbpasswd = "/usr/bin/smbpasswd";

// A process's command line from /proc, empty when it cannot be read: a
// process that exits while it is read makes the read fail (ESRCH), which
// a stream would throw from.
std::string commandLineOf(const std::filesystem::path& processFolder) {
    std::string cmdline;
    const int fd = ::open((processFolder / "cmdline").c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return cmdline;
    char buffer[4096];
    for (ssize_t n; (n = ::read(fd, buffer, sizeof buffer)) > 0;) cmdline.append(buffer, static_cast<std::size_t>(n));
    ::close(fd);
    return cmdline;
}

// The pids of the processes whose command line holds `text`.
std::vector<pid_t> processesNaming(const std::string& text) {
    std::vector<pid_t> pids;
    std::error_code error;
    for (std::filesystem::directory_iterator it("/proc", error), end; !error && it != end; it.increment(error)) {
        const std::filesystem::directory_entry& entry = *it;
        const std::string name = entry.path().filename();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        if (commandLineOf(entry.path()).find(text) != std::string::npos) pids.push_back(static_cast<pid_t>(std::stol(name)));
    }
    return pids;
}

// smbd starts its RPC helpers (samba-dcerpcd and its workers) in sessions
// of their own, so they outlive smbd's group: they are found by the
// configuration they were started with and stopped too.
void stopHelpersOf(const std::string& conf) {
    for (int signal : {SIGTERM, SIGKILL}) {
        std::vector<pid_t> left = processesNaming(conf);
        for (pid_t pid : left) ::kill(pid, signal);
        for (int i = 0; i < 100 && !left.empty(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            left = processesNaming(conf);
        }
        if (left.empty()) return;
    }
}

bool listening() {
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_port = htons(445);
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool ok = ::connect(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) == 0;
    ::close(fd);
    return ok;
}


}  // namespace

bool smbdAvailable() { return ::access(kSmbd, X_OK) == 0 && ::access(kSmbpasswd, X_OK) == 0; }

std::string enterSmbTest(long timeoutMs) {
    if (!smbdAvailable()) return "smbd is not installed";
    if (!enterPrivateNetwork()) return "no network namespace (needs root)";
    platform::netOptions() = {};
    platform::netOptions().timeoutMs = timeoutMs;
    return "";
}

bool enterPrivateNetwork() {
    if (::unshare(CLONE_NEWNET) != 0) return false;
    const int fd = ::socket(AF_INET, SOCK_DGRAM, 0);
    if (fd < 0) return false;
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    bool up = ::ioctl(fd, SIOCGIFFLAGS, &request) == 0;
    request.ifr_flags |= IFF_UP | IFF_RUNNING;
    up = up && ::ioctl(fd, SIOCSIFFLAGS, &request) == 0;
    ::close(fd);
    return up;
}

SmbServer::SmbServer(std::vector<SmbShare> shares, const std::string& password) {
    const passwd* account = ::getpwuid(::getuid());
    if (!account) throw std::runtime_error("no account for the current user");
    m_user = account->pw_name;
    const std::string dir = m_state.path();
    for (const char* sub : {"private", "lock", "state", "cache", "pid", "log", "ncalrpc"})
        ::mkdir((dir + "/" + sub).c_str(), 0700);
    const std::string conf = dir + "/smb.conf";
    // Guests are the tests' own account too, not "nobody": smbd enters a
    // share's folder (IPC$'s is /tmp) as the guest, and "nobody" may not
    // pass a private folder above it (a root made by mktemp, a TMPDIR in
    // /root), so guest logins and the share list would be refused.
    // Shares without "guest ok" stay closed to guests whatever the account.
    {
        std::ofstream out(conf);
        out << "[global]\n"
               "  workgroup = DUOTEST\n  netbios name = DUOTEST\n  server role = standalone server\n"
               "  smb ports = 445\n  interfaces = 127.0.0.1\n  bind interfaces only = yes\n"
               "  server min protocol = SMB2\n  map to guest = bad user\n"
            << "  guest account = " << m_user << "\n"
            << "  load printers = no\n  printcap name = /dev/null\n  disable spoolss = yes\n"
            << "  private dir = " << dir << "/private\n  lock directory = " << dir << "/lock\n"
            << "  state directory = " << dir << "/state\n  cache directory = " << dir << "/cache\n"
            << "  pid directory = " << dir << "/pid\n  ncalrpc dir = " << dir << "/ncalrpc\n"
            << "  log file = " << dir << "/log/smbd.log\n"
            << "  passdb backend = tdbsam:" << dir << "/private/passdb.tdb\n";
        for (const SmbShare& s : shares) {
            out << "[" << s.name << "]\n  path = " << s.hostPath << "\n  comment = " << s.comment
                << "\n  read only = no\n  guest ok = " << (s.guest ? "yes" : "no") << "\n";
            if (s.printer) out << "  printable = yes\n  printing = bsd\n  print command = /bin/true\n";
            if (!s.guest) out << "  valid users = " << m_user << "\n";
        }
    }
    // The password goes to smbpasswd on its standard input.
    const std::string secret = dir + "/secret", log = dir + "/log/stdout";
    std::ofstream(secret) << password << "\n" << password << "\n";
    const pid_t adder = spawnProcess({kSmbpasswd, "-c", conf, "-a", "-s", m_user}, secret, log, false);
    int status = -1;
    if (adder > 0) waitpid(adder, &status, 0);
    ::unlink(secret.c_str());
    if (adder <= 0 || !WIFEXITED(status) || WEXITSTATUS(status) != 0) throw std::runtime_error("smbpasswd failed");

    m_pid = spawnProcess({kSmbd, "-s", conf, "--foreground", "--no-process-group", "--debug-stdout", "-d0"}, "/dev/null",
                  log, true);
    if (m_pid <= 0) throw std::runtime_error("cannot start smbd");
    for (auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30); !listening();
         std::this_thread::sleep_for(std::chrono::milliseconds(50))) {
        if (processExited(m_pid) || std::chrono::steady_clock::now() > deadline) {
            m_pid = -1;
            throw std::runtime_error("smbd did not start listening");
        }
    }
}

SmbServer::~SmbServer() { stop(); }

void SmbServer::stop() {
    if (m_pid <= 0) return;
    stopProcess(m_pid, true);
    m_pid = -1;
    stopHelpersOf(m_state.path() + "/smb.conf");
}

}  // namespace test

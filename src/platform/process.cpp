/*
 * Starts programs as detached processes and passes documents, folders and addresses to the
 * desktop's opener. shellExecute checks the verb and working folder, findTarget resolves the file
 * to a host path, and the result decides between startDetached and handToDesktop. Failures at any
 * of these steps come back as shell result codes, with kShellStarted for success.
 * RecordingProcessStarter starts nothing: it stores the requests and answers from a queue of
 * prepared results.
 */
#include "platform/process.h"

#include "platform/encoding.h"
#include "platform/host_path.h"
#include "platform/sjis.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <optional>

extern char** environ;

namespace platform {

namespace {

// When error is not 0 the other fields carry nothing. An address leaves both flags false, which
// sends it to the desktop opener.
struct Target {
    int error = 0;     // a ShellResult failure, 0 when found
    std::string host;  // the host path (or the address) to start or hand over
    bool executable = false;
    bool folder = false;
};

bool isBlank(char c) { return c == ' ' || c == '\t'; }

bool isAddress(std::string_view file) {
    std::string start = makeLower(file.substr(0, 8));
    for (std::string_view scheme : {"http://", "https://", "ftp://", "file://", "mailto:"})
        if (start.compare(0, scheme.size(), scheme) == 0) return true;
    return false;
}

bool isAbsoluteSystemPath(std::string_view s) {
    return s.size() >= 3 && driveLetterOf(s) != 0 && s[1] == ':' && s[2] == '\\';
}

// One argument as the started program gets it.
std::string hostArgument(std::string_view arg) {
    // Only full paths such as C:\a.txt are translated; an option, a relative name or a path that
    // cannot be mapped is passed on as UTF-8 text.
    if (isAbsoluteSystemPath(arg)) {
        if (HostPath host = toHostPath(arg)) return host.path;
    }
    return sjisToUtf8(arg);
}

bool isExecutableFile(const struct stat& st) {
    // Folders carry execute bits as well, so the regular-file test keeps them from being taken for
    // programs.
    return S_ISREG(st.st_mode) && (st.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH)) != 0;
}

// A bare program name on PATH, as execvp would find it (resolved here so
// that the child needs no search).
std::optional<std::string> findOnPath(std::string_view name) {
    const char* env = std::getenv("PATH");
    std::string_view path = env && *env ? env : "/usr/local/bin:/usr/bin:/bin";
    while (true) {
        std::size_t end = path.find(':');
        std::string dir(path.substr(0, end));
        // An empty PATH element means the current folder, as in "/bin::/usr/bin".
        std::string candidate = (dir.empty() ? std::string(".") : dir) + "/" + std::string(name);
        struct stat st {};
        if (stat(candidate.c_str(), &st) == 0 && isExecutableFile(st)) return candidate;
        if (end == std::string_view::npos) return std::nullopt;
        path.remove_prefix(end + 1);
    }
}

// The host path of a file given relative to the working folder or absolute.
HostPath hostFile(std::string_view file, std::string_view directory) {
    // A name with a drive letter or a leading backslash ignores the working folder; "a.txt" with
    // "C:\w" becomes "C:\w\a.txt".
    bool relative = driveLetterOf(file) == 0 && !file.empty() && file[0] != '\\';
    if (relative && !directory.empty()) {
        std::string joined(directory);
        if (joined.back() != '\\') joined += '\\';
        return toHostPath(joined + std::string(file));
    }
    return toHostPath(file);
}

bool parentExists(const std::string& host) {
    std::size_t slash = host.rfind('/');
    if (slash == std::string::npos) return true;
    struct stat st {};
    // The temporary substring lives until the whole expression ends, so its pointer stays valid
    // during stat.
    return stat(slash == 0 ? "/" : host.substr(0, slash).c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

Target findTarget(std::string_view file, std::string_view directory) {
    Target target;
    if (isAddress(file)) {
        target.host = sjisToUtf8(file);
        return target;
    }
    HostPath host = hostFile(file, directory);
    if (!host) return {kShellPathNotFound, "", false, false};
    struct stat st {};
    // An existing file is taken first, so a program in the working folder wins over one of the
    // same name on PATH.
    if (stat(host.path.c_str(), &st) == 0) {
        target.host = host.path;
        target.folder = S_ISDIR(st.st_mode);
        target.executable = isExecutableFile(st);
        return target;
    }
    bool bare = findChar(file, '\\') == npos && file.find('/') == std::string_view::npos &&
                driveLetterOf(file) == 0;
    if (bare) {
        if (std::optional<std::string> found = findOnPath(sjisToUtf8(file)))
            return {0, *found, true, false};
    }
    // A missing file in an existing folder is told apart from a missing folder.
    return {parentExists(host.path) ? kShellFileNotFound : kShellPathNotFound, "", false, false};
}

// A failure as ShellExecute reports it: always 32 or less, so that no
// error code reads as success.
int shellResultOfErrno(int err) {
    switch (err) {
    case ENOENT: return kShellFileNotFound;
    case ENOTDIR: return kShellPathNotFound;
    case ENOEXEC:
    case ELIBBAD: return kShellBadFormat;
    default: return kShellAccessDenied;
    }
}

// Starts the program detached: a first child starts a session, forks the
// program and exits at once, so the program is adopted by init and never
// becomes our zombie. Exec failure comes back through a close-on-exec pipe;
// end of file on it means exec succeeded. Everything is prepared before
// fork; the children make only async-signal-safe calls.
int startDetached(const std::string& program, const std::vector<std::string>& arguments,
                  const std::string& folder) {
    // The pointers refer to the strings in arguments, which stay alive through the fork; execve
    // needs the closing null.
    std::vector<char*> argv;
    for (const std::string& a : arguments) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    const char* dir = folder.empty() ? nullptr : folder.c_str();
    char** envp = environ;
    int fds[2];
    if (pipe2(fds, O_CLOEXEC) != 0) return kShellAccessDenied;
    pid_t first = fork();
    if (first < 0) {
        close(fds[0]);
        close(fds[1]);
        return kShellAccessDenied;
    }
    if (first == 0) {
        close(fds[0]);
        setsid();
        pid_t second = fork();
        if (second != 0) {
            // A failed second fork is reported through the same pipe as a failed exec, so the
            // caller does not take the end of file for success.
            if (second < 0) {
                int err = errno;
                (void)!write(fds[1], &err, sizeof err);
            }
            _exit(0);
        }
        // The signal mask and ignored signals survive exec, so both are reset here to keep the
        // caller's settings out of the new program.
        sigset_t none;
        sigemptyset(&none);
        sigprocmask(SIG_SETMASK, &none, nullptr);
        struct sigaction dfl {};
        dfl.sa_handler = SIG_DFL;
        sigaction(SIGPIPE, &dfl, nullptr);
        sigaction(SIGCHLD, &dfl, nullptr);
        // If chdir fails, exec is skipped and errno still holds the reason that is sent back.
        if (dir == nullptr || chdir(dir) == 0) execve(program.c_str(), argv.data(), envp);
        int err = errno;
        (void)!write(fds[1], &err, sizeof err);
        _exit(127);
    }
    // The parent must drop its own write end, or the read below would never see end of file.
    close(fds[1]);
    int status = 0;
    // This reaps only the short-lived first child, so the wait does not last as long as the
    // program runs.
    while (waitpid(first, &status, 0) < 0 && errno == EINTR) {
    }
    int err = 0;
    ssize_t n;
    do {
        n = read(fds[0], &err, sizeof err);
    } while (n < 0 && errno == EINTR);
    close(fds[0]);
    // A whole int is an errno from a child, so ENOEXEC becomes kShellBadFormat; zero bytes mean
    // exec closed the pipe.
    if (n == static_cast<ssize_t>(sizeof err)) return shellResultOfErrno(err);
    return n == 0 ? kShellStarted : kShellAccessDenied;
}

int handToDesktop(const std::string& target, const std::string& folder) {
    std::optional<std::string> opener = findOnPath("xdg-open");
    // Success from here on means the opener started, not that it could open the target.
    if (!opener) return kShellNoAssociation;
    return startDetached(*opener, {"xdg-open", target}, folder);
}

}  // namespace

std::vector<std::string> splitParameters(std::string_view s) {
    std::vector<std::string> args;
    std::size_t i = 0;
    while (true) {
        while (i < s.size() && isBlank(s[i])) ++i;
        if (i >= s.size()) return args;
        std::string arg;
        bool quoted = false;
        // Blanks inside quotes belong to the argument, an unclosed quote runs to the end of the
        // text, and "" yields an empty argument.
        while (i < s.size() && (quoted || !isBlank(s[i]))) {
            char c = s[i];
            if (c == '\\') {
                std::size_t run = 0;
                while (i < s.size() && s[i] == '\\') ++run, ++i;
                if (i < s.size() && s[i] == '"') {
                    // Before a quote, each pair of backslashes gives one, and an odd one left over
                    // makes the quote literal: three backslashes and a quote give one backslash
                    // and a quote. An even run leaves the quote to open or close quoting in the
                    // next round.
                    arg.append(run / 2, '\\');
                    if (run % 2 == 1) arg += '"', ++i;
                } else {
                    arg.append(run, '\\');
                }
            } else if (c == '"') {
                // A doubled quote inside quotes stands for one and quoting goes on: "a""b" gives
                // a"b.
                if (quoted && i + 1 < s.size() && s[i + 1] == '"') {
                    arg += '"';
                    i += 2;
                } else {
                    quoted = !quoted;
                    ++i;
                }
            } else {
                // Copying whole characters keeps a Shift-JIS trail byte 0x5C from being read as a
                // backslash.
                std::size_t len = charLength(s, i);
                arg.append(s.substr(i, len));
                i += len;
            }
        }
        args.push_back(std::move(arg));
    }
}

int shellExecute(std::string_view verb, std::string_view file, std::string_view parameters,
                 std::string_view directory) {
    return shellExecute(verb, file, splitParameters(parameters), directory);
}

int shellExecute(std::string_view verb, std::string_view file,
                 const std::vector<std::string>& arguments, std::string_view directory) {
    bool explore = verb == "explore";
    if (!explore && !verb.empty() && verb != "open" && verb != "runas") return kShellNoAssociation;
    std::string folder;
    if (!directory.empty()) {
        HostPath dir = toHostPath(directory);
        struct stat st {};
        // The working folder is checked before the target, so a bad one fails even for an address.
        if (!dir || stat(dir.path.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return kShellPathNotFound;
        folder = dir.path;
    }
    Target target = findTarget(file, directory);
    if (target.error != 0) return target.error;
    // Exploring accepts folders only; a file or an address gets kShellNoAssociation.
    if (explore) return target.folder ? handToDesktop(target.host, folder) : kShellNoAssociation;
    // The arguments are dropped on this path, as the opener receives just the target.
    if (!target.executable) return handToDesktop(target.host, folder);
    std::vector<std::string> argv{target.host};
    for (const std::string& a : arguments) argv.push_back(hostArgument(a));
    return startDetached(target.host, argv, folder);
}

int SystemProcessStarter::start(const ShellRequest& request) {
    return shellExecute(request.verb, request.file, request.parameters, request.directory);
}

int RecordingProcessStarter::start(const ShellRequest& request) {
    requests.push_back(request);
    // An empty queue answers success; otherwise each call uses up the front result, in the order
    // they were queued.
    if (results.empty()) return kShellStarted;
    const int result = results.front();
    results.pop_front();
    return result;
}

}  // namespace platform

#pragma once
// Starting other programs: the stand-in for ShellExecute.
//
// "open" (or an empty verb) and "runas" start an executable file (a regular
// file with an execute bit, or a bare program name found on PATH) with an
// argument vector, and hand anything else (a document, a folder, an
// address such as "http://...") to `xdg-open`. "explore" opens a folder
// with `xdg-open`. Nothing is ever elevated: "runas" is "open". No shell
// ever sees a command line.
//
// The file, the working folder and the parameters are system text (CP932,
// Windows-style paths). An argument that is an absolute system path with a
// mapped drive ("C:\dir\a.txt") is passed as its host path; every other
// argument is converted to UTF-8 as it stands. A relative file is taken
// from the working folder (the process's own when empty).
//
// The program runs detached (it is never a child of this process, so no
// zombie is left), with the environment of this process. Whether exec
// succeeded is known before the call returns.
//
// ProcessStarter is the one door the system's code starts programs
// through: SystemProcessStarter is shellExecute, RecordingProcessStarter
// keeps the requests for tests and starts nothing.

#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// ShellExecute's results: above 32 means started.
enum ShellResult : int {
    kShellStarted = 42,
    kShellFileNotFound = 2,
    kShellPathNotFound = 3,
    kShellAccessDenied = 5,
    kShellBadFormat = 11,      // an executable the system cannot run
    kShellNoAssociation = 31,  // unknown verb, or no `xdg-open` to hand it to
};

// Splits a Windows parameter string into arguments by the Windows
// command-line rules: blanks and tabs separate arguments outside double
// quotes; a double quote starts or ends a quoted part; 2n backslashes
// before a double quote give n backslashes and the quote keeps its role,
// 2n+1 give n backslashes and a literal quote; "" inside quotes is a
// literal quote; other backslashes are literal. A CP932 trail byte 0x5C is
// part of its character, never a backslash.
std::vector<std::string> splitParameters(std::string_view parameters);

// Starts `file` with the parameter string, split as splitParameters does.
int shellExecute(std::string_view verb, std::string_view file, std::string_view parameters,
                 std::string_view directory);

// The same with the arguments already split (each still system text).
int shellExecute(std::string_view verb, std::string_view file,
                 const std::vector<std::string>& arguments, std::string_view directory);

// How the started program's window is shown: the program's own scale
// (1 hidden, 2 minimised, any other value the plain show: activated in its
// current size and position; kShowNormal also restores it). A detached
// program here places its own window, so the value is only carried along.
enum ProgramShow : int { kShowPlain = 0, kShowHidden = 1, kShowMinimised = 2, kShowNormal = 3 };

// One ShellExecute call.
struct ShellRequest {
    std::string verb;
    std::string file;
    std::string parameters;
    std::string directory;
    int show = 0;
    bool operator==(const ShellRequest&) const = default;
};

class ProcessStarter {
public:
    virtual ~ProcessStarter() = default;
    // A ShellResult: above 32 when the program started.
    virtual int start(const ShellRequest& request) = 0;
};

class SystemProcessStarter : public ProcessStarter {
public:
    int start(const ShellRequest& request) override;
};

// Records each request and answers from `results` (kShellStarted once
// they run out).
class RecordingProcessStarter : public ProcessStarter {
public:
    int start(const ShellRequest& request) override;

    std::vector<ShellRequest> requests;
    std::deque<int> results;
};

}  // namespace platform

#pragma once
// The program's command line as the system reads it. The raw text is the
// arguments joined by single blanks, each absolute host path first turned
// into its system form through the drive table ("/home/u/a.txt" becomes
// "C:\a.txt" when the home folder is /home/u); other arguments stay as typed
// (in Shift-JIS), so the start marks and addresses reach the system intact.

#include <string>
#include <string_view>
#include <vector>

namespace app {

struct CommandLine {
    std::string raw;       // the process's command-line text
    std::string fileName;  // the framework parser's file name: the first
                           // argument that is no switch ("-x", "/x"), or ""
};

CommandLine parseArguments(const std::vector<std::string>& hostArgs);

// A text longer than two characters that starts and ends with a double
// quote loses both; any other text stays.
std::string unquoteOnce(std::string_view text);

// The window title after start-up: "Duopan" when no file name was parsed or
// the unquoted command line is exactly "$$", "##", "#L" or "#R"; else the
// unquoted command line itself.
std::string startTitle(bool fileNameEmpty, const std::string& unquoted);

}  // namespace app

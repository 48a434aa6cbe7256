/*
 * Turns the host's arguments into the Shift-JIS command-line text and file name the program starts
 * from, and derives the window title from the unquoted text.
 */
#include "app/command_line.h"

#include "platform/encoding.h"
#include "platform/host_path.h"

namespace app {

CommandLine parseArguments(const std::vector<std::string>& hostArgs) {
    CommandLine line;
    for (const std::string& arg : hostArgs) {
        const std::string text = !arg.empty() && arg[0] == '/' ? platform::toSystemPath(arg)
                                                               : platform::utf8ToSjis(arg);
        if (!line.raw.empty()) line.raw += ' ';
        line.raw += text;
        // The test looks at the converted text: "/home/u/a.txt" has become "C:\a.txt" by now and
        // counts as a file name, although it began with a slash.
        const bool isSwitch = !text.empty() && (text[0] == '-' || text[0] == '/');
        if (line.fileName.empty() && !isSwitch) line.fileName = text;
    }
    return line;
}

std::string unquoteOnce(std::string_view text) {
    if (text.size() > 2 && text.front() == '"' && text.back() == '"')
        return std::string(text.substr(1, text.size() - 2));
    return std::string(text);
}

std::string startTitle(bool fileNameEmpty, const std::string& unquoted) {
    if (fileNameEmpty || unquoted == "$$" || unquoted == "##" || unquoted == "#L" || unquoted == "#R")
        return "Duopan";
    return unquoted;
}

}  // namespace app

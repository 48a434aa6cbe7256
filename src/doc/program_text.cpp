/*
 * Splits and cleans the command texts with which programs and documents are started. The functions
 * work on strings alone and keep no state; the file check that splitProgramCall needs is passed in
 * by the caller.
 */
#include "doc/program_text.h"

#include "platform/sjis.h"

namespace doc {

namespace {

constexpr std::size_t kMaxProgramBytes = 500;

}  // namespace

std::string unquoted(std::string text) {
    if (!text.empty() && text.front() == '"') text.erase(0, 1);
    // Tested again because a text of one quote is empty by now.
    if (!text.empty() && text.back() == '"') text.pop_back();
    return text;
}

ProgramCall splitProgramCall(const std::string& text, const std::function<bool(const std::string&)>& exists) {
    const std::string lower = platform::makeLower(text);
    // Each ".exe" is tried in turn until one gives an existing file, so a folder named "a.exe b"
    // does not end the search. Positions found in the lower-case copy are applied to text, so both
    // must have the same length.
    for (std::size_t at = lower.find(".exe", 1); at != std::string::npos; at = lower.find(".exe", at + 1)) {
        std::size_t end = at + 4;
        if (end < text.size() && text[end] == '"') ++end;
        if (end >= text.size() || text[end] != ' ') continue;
        std::string program = unquoted(text.substr(0, end));
        if (exists(program)) return {std::move(program), text.substr(end + 1)};
    }
    return {text, ""};
}

std::optional<std::string> plainWorkName(const std::string& name) {
    const std::size_t dot = platform::findLastChar(name, '.');
    if (dot == platform::npos || name.size() - dot - 1 < 2) return std::nullopt;
    std::string plain = name;
    const char mark = plain[dot + 1];
    if (mark == '-' || mark == '+' || mark == '=') plain.erase(dot + 1, 1);
    return plain;
}

std::string quoteIfBlank(const std::string& path) {
    return path.find(' ') == std::string::npos ? path : "\"" + path + "\"";
}

std::string programOfOpenCommand(const std::string& command) {
    std::string program;
    if (!command.empty() && command.front() == '"') {
        // Without a closing quote the count wraps to a huge value and the rest of the command is
        // taken.
        program = command.substr(1, command.find('"', 1) - 1);
    } else {
        program = command.substr(0, command.find('%'));
    }
    if (program.size() > kMaxProgramBytes) program.resize(kMaxProgramBytes);
    return program;
}

}  // namespace doc

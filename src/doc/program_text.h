#pragma once
// The text rules of the program launcher, apart from its starts.

#include <functional>
#include <optional>
#include <string>

namespace doc {

struct ProgramCall {
    std::string file;        // the program, or the document to open
    std::string parameters;  // "" unless a program was split off
};

// Splits "prog.exe args" (the program optionally in double quotes) into
// the program and its arguments, when ".exe" (any letter case, not at the
// start) is followed by a blank and the part up to it is a file that
// `exists`; the arguments keep their letter case. Anything else, such as
// "setup.exe.txt", stays one file with no parameters.
ProgramCall splitProgramCall(const std::string& text, const std::function<bool(const std::string&)>& exists);

// The name of a deciphered copy: the file name with the mark ("-", "+" or
// "=") after its last dot taken out; nothing when the name has no dot or
// fewer than two characters after it.
std::optional<std::string> plainWorkName(const std::string& name);

// The text without a leading and a trailing double quote.
std::string unquoted(std::string text);

// The path in double quotes when it holds a blank.
std::string quoteIfBlank(const std::string& path);

// The program of an association's open command: the text in the leading
// double quotes, else the text up to the first "%" (or the end); at most
// 500 bytes.
std::string programOfOpenCommand(const std::string& command);

}  // namespace doc

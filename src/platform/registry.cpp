/*
 * Answers file type, browser and system version queries by reading the host's text files afresh on
 * each call; nothing is cached. An extension passes through a chain: MIME type, preferred desktop
 * ids, the first usable Exec line, its words, and a command in system text. The browser query
 * joins that chain at the desktop ids unless the environment names a browser. A step that finds
 * nothing hands on an empty value, which ends as an empty answer.
 */
#include "platform/registry.h"

#include "platform/drive_table.h"
#include "platform/encoding.h"
#include "platform/file.h"
#include "platform/host_path.h"
#include "platform/sjis.h"

#include <sys/utsname.h>

#include <cstdlib>
#include <optional>
#include <sstream>
#include <utility>
#include <vector>

namespace platform {

namespace {

using Entries = std::vector<std::pair<std::string, std::string>>;

std::string fileText(const std::string& hostPath) {
    std::string text;
    readWholeHostFile(hostPath, text);  // a missing file reads as empty
    return text;
}

// Empty items are dropped, so "a::b" gives "a" and "b", and callers may read the first character
// of an item without a check.
std::vector<std::string> splitList(std::string_view list, char separator) {
    std::vector<std::string> items;
    while (!list.empty()) {
        std::size_t end = list.find(separator);
        if (end != 0) items.emplace_back(list.substr(0, end));
        if (end == std::string_view::npos) break;
        list.remove_prefix(end + 1);
    }
    return items;
}

// The XDG base folders: the user's own first, then the system's.
std::vector<std::string> baseFolders(const char* homeVar, const char* homeDefault,
                                     const char* listVar, const char* listDefault) {
    const char* home = std::getenv(homeVar);
    // A home variable that is unset, empty or relative gives way to the default under the home
    // folder. This folder comes first, and the lookups rely on that order for the user's files to
    // win.
    std::vector<std::string> folders{home && *home == '/' ? std::string(home) : homeFolder() + homeDefault};
    const char* list = std::getenv(listVar);
    for (std::string& dir : splitList(list && *list ? list : listDefault, ':'))
        if (dir[0] == '/') folders.push_back(std::move(dir));
    return folders;
}

std::vector<std::string> dataFolders() {
    return baseFolders("XDG_DATA_HOME", "/.local/share", "XDG_DATA_DIRS", "/usr/local/share:/usr/share");
}

std::vector<std::string> configFolders() {
    return baseFolders("XDG_CONFIG_HOME", "/.config", "XDG_CONFIG_DIRS", "/etc/xdg");
}

// The key=value lines of one [group] of a desktop-style file.
Entries groupEntries(const std::string& text, std::string_view group) {
    // Repeated keys are kept in file order, so the callers decide which of them counts.
    Entries entries;
    std::istringstream lines(text);
    std::string line;
    bool inGroup = false;
    while (std::getline(lines, line)) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.empty() || line[0] == '#') continue;
        if (line[0] == '[') {
            // The whole line must match, and any other header ends the group. A group that appears
            // twice contributes both parts.
            inGroup = line == "[" + std::string(group) + "]";
            continue;
        }
        std::size_t eq = line.find('=');
        if (!inGroup || eq == std::string::npos) continue;
        // Blanks around the equals sign go: "Exec = foo" gives "Exec" and "foo". Only the first
        // equals sign splits, so a value may hold more of them.
        std::string key = line.substr(0, eq), value = line.substr(eq + 1);
        while (!key.empty() && key.back() == ' ') key.pop_back();
        while (!value.empty() && value[0] == ' ') value.erase(0, 1);
        entries.emplace_back(std::move(key), std::move(value));
    }
    return entries;
}

// The MIME type of an extension: the heaviest "weight:type:*.ext" line of
// the globs2 files; on equal weights the earlier folder wins.
std::string mimeTypeOf(std::string_view extension) {
    std::string exact(extension);
    if (exact.empty() || exact[0] != '.') exact.insert(0, ".");
    // Both spellings are needed: a glob marked case-sensitive is compared with the extension as
    // given, any other in lower case.
    const std::string lower = makeLower(exact);
    std::string best;
    long bestWeight = -1;
    for (const std::string& dir : dataFolders()) {
        std::istringstream lines(fileText(dir + "/mime/globs2"));
        std::string line;
        while (std::getline(lines, line)) {
            // "50:application/pdf:*.pdf" gives weight, type and glob; a fourth field may hold
            // flags, of which "cs" is looked for.
            std::vector<std::string> fields = splitList(line, ':');
            if (fields.size() < 3 || fields[0][0] == '#') continue;
            if (fields[2].size() < 2 || fields[2][0] != '*') continue;
            bool caseSensitive = fields.size() > 3 && fields[3].find("cs") != std::string::npos;
            // Without its star the glob must equal the whole extension, so "*.tar.gz" does not
            // answer for ".gz".
            std::string glob = fields[2].substr(1);
            if (caseSensitive ? glob != exact : makeLower(glob) != lower) continue;
            long weight = std::strtol(fields[0].c_str(), nullptr, 10);
            // Only a greater weight replaces the best, which keeps the earlier line on a tie.
            // Starting from -1 lets a line of weight 0 count.
            if (weight > bestWeight) best = fields[1], bestWeight = weight;
        }
    }
    return best;
}

// The desktop ids listed for a MIME type, in the order they are preferred.
std::vector<std::string> applicationsFor(const std::string& mimeType) {
    std::vector<std::string> lists;
    for (const std::string& dir : configFolders()) lists.push_back(dir + "/mimeapps.list");
    for (const std::string& dir : dataFolders()) lists.push_back(dir + "/applications/mimeapps.list");
    std::vector<std::string> ids;
    auto collect = [&](const std::string& path, std::string_view group) {
        for (const auto& [key, value] : groupEntries(fileText(path), group))
            if (key == mimeType)
                for (std::string& id : splitList(value, ';')) ids.push_back(std::move(id));
    };
    // The order of these passes is the preference: defaults from every list come before added
    // associations, and the cache comes last. An id may appear twice, which does no harm because
    // execOfFirst stops at the first usable one.
    for (const std::string& list : lists) collect(list, "Default Applications");
    for (const std::string& dir : dataFolders())
        collect(dir + "/applications/defaults.list", "Default Applications");
    for (const std::string& list : lists) collect(list, "Added Associations");
    for (const std::string& dir : dataFolders()) collect(dir + "/applications/mimeinfo.cache", "MIME Cache");
    return ids;
}

// The Exec line of the first desktop id whose file exists and has one.
std::string execOfFirst(const std::vector<std::string>& ids) {
    for (const std::string& id : ids) {
        // An id is a bare file name; a slash would lead to a path outside the applications
        // folders.
        if (id.find('/') != std::string::npos) continue;
        // Folders are the inner loop, so a preferred id found only in a late folder still beats
        // the next id. A file without a usable Exec line lets the search go on.
        for (const std::string& dir : dataFolders()) {
            std::string text = fileText(dir + "/applications/" + id);
            for (const auto& [key, value] : groupEntries(text, "Desktop Entry"))
                if (key == "Exec" && !value.empty()) return value;
        }
    }
    return "";
}

// The words of an Exec line: blanks separate, double quotes group, and a
// backslash inside quotes takes the next character literally. Field codes
// ("%f", also inside a word as in "--file=%f") are dropped; "%%" is "%".
std::vector<std::string> execWords(std::string_view exec) {
    std::vector<std::string> words;
    std::string word;
    bool quoted = false, inWord = false;
    for (std::size_t i = 0; i < exec.size(); ++i) {
        char c = exec[i];
        if (!quoted && c == ' ') {
            // A word left empty is not an argument: a lone "%f" vanishes here instead of becoming
            // "".
            if (inWord && !word.empty()) words.push_back(word);
            word.clear();
            inWord = false;
            continue;
        }
        inWord = true;
        if (c == '"') quoted = !quoted;
        else if (quoted && c == '\\' && i + 1 < exec.size()) word += exec[++i];
        else if (c == '%' && i + 1 < exec.size()) {
            // The increment also consumes the code letter, so "--file=%f" becomes "--file=".
            if (exec[++i] == '%') word += '%';
        } else word += c;
    }
    if (inWord && !word.empty()) words.push_back(word);
    return words;
}

// A host program name in system form: an absolute path through the drive table.
std::string systemProgram(const std::string& program) {
    if (!program.empty() && program[0] == '/') return toSystemPath(program);
    return utf8ToSjis(program);
}

std::string commandOf(const std::vector<std::string>& words) {
    if (words.empty()) return "";
    std::string command = "\"" + systemProgram(words[0]) + "\"";
    for (std::size_t i = 1; i < words.size(); ++i) {
        std::string arg = utf8ToSjis(words[i]);
        command += arg.find(' ') == std::string::npos ? " " + arg : " \"" + arg + "\"";
    }
    return command;
}

std::string unquoted(std::string value) {
    // The size check keeps a single quote character from counting as both ends of a pair.
    if (value.size() >= 2 && (value[0] == '"' || value[0] == '\'') && value.back() == value[0])
        return value.substr(1, value.size() - 2);
    return value;
}

}  // namespace

std::string openCommandOfExtension(std::string_view extension) {
    std::string mimeType = mimeTypeOf(extension);
    if (mimeType.empty()) return "";
    return commandOf(execWords(execOfFirst(applicationsFor(mimeType))));
}

std::string browserProgram() {
    std::vector<std::string> words;
    // A non-empty $BROWSER settles the answer, and the desktop files are then not consulted. Only
    // its first entry is used, and of that only the program, without arguments.
    if (const char* env = std::getenv("BROWSER"); env && *env) {
        std::vector<std::string> browsers = splitList(env, ':');
        if (!browsers.empty()) words = execWords(browsers[0]);
    } else {
        words = execWords(execOfFirst(applicationsFor("x-scheme-handler/http")));
    }
    return words.empty() ? "" : systemProgram(words[0]);
}

SystemVersion systemVersion(const std::string& osReleaseHostPath) {
    SystemVersion version;
    std::istringstream lines(fileText(osReleaseHostPath));
    std::string line;
    while (std::getline(lines, line)) {
        std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        std::string key = line.substr(0, eq);
        // Quotes are stripped while the value is still UTF-8, before the conversion. If a key is
        // repeated, the last line wins.
        if (key == "PRETTY_NAME") version.name = utf8ToSjis(unquoted(line.substr(eq + 1)));
        else if (key == "VERSION_ID") version.version = utf8ToSjis(unquoted(line.substr(eq + 1)));
    }
    utsname un{};
    // The kernel's fields do not depend on the os-release file, so either source can fail and
    // leave only its own fields empty.
    if (uname(&un) == 0) {
        version.release = un.release;
        version.machine = un.machine;
    }
    return version;
}

}  // namespace platform

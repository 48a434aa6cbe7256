/*
 * Translates between the user's own folders in Windows-style paths and their places on the host.
 * Both directions go through one table: a folder value leads to its key in user-dirs.dirs and from
 * there to a host path, while a system path is matched component by component against the Windows
 * names and then takes the same route. Nothing is cached, so the settings file is read again on
 * each lookup and an edit to it shows at the next call.
 */
#include "platform/user_folders.h"

#include "platform/drive_table.h"
#include "platform/file.h"
#include "platform/sjis.h"

#include <pwd.h>
#include <unistd.h>

#include <array>
#include <cstdlib>
#include <sstream>

namespace platform {

namespace {

struct FolderNames {
    UserFolder folder;
    const char* windowsName;  // also the fallback name under the home folder
    const char* xdgKey;
};

constexpr std::array<FolderNames, 6> kFolders{{
    {UserFolder::Desktop, "Desktop", "XDG_DESKTOP_DIR"},
    {UserFolder::Documents, "Documents", "XDG_DOCUMENTS_DIR"},
    {UserFolder::Pictures, "Pictures", "XDG_PICTURES_DIR"},
    {UserFolder::Music, "Music", "XDG_MUSIC_DIR"},
    {UserFolder::Videos, "Videos", "XDG_VIDEOS_DIR"},
    {UserFolder::Downloads, "Downloads", "XDG_DOWNLOAD_DIR"},
}};

const FolderNames& namesOf(UserFolder folder) {
    for (const FolderNames& names : kFolders)
        if (names.folder == folder) return names;
    // Reached only by a value outside the enum, since the table has a row for each enumerator.
    return kFolders[0];
}

std::string configHome() {
    const char* env = std::getenv("XDG_CONFIG_HOME");
    // A relative or empty setting is ignored, as the XDG rules ask.
    if (env && *env == '/') return env;
    return homeFolder() + "/.config";
}

// The value of `key` in a user-dirs.dirs text: lines KEY="$HOME/Name" or
// KEY="/abs/path", shell-quoted; "" when absent or of another form.
std::string userDirsValue(const std::string& text, std::string_view key) {
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line)) {
        // Matching at column 0 passes over comment lines, and the length test makes the two index
        // reads below valid.
        if (line.compare(0, key.size(), key) != 0 || line.size() <= key.size() + 2) continue;
        if (line[key.size()] != '=' || line[key.size() + 1] != '"') continue;
        std::string value;
        for (std::size_t i = key.size() + 2; i < line.size() && line[i] != '"'; ++i) {
            // A backslash is dropped and the next character taken as it is, so \" does not end the
            // value.
            if (line[i] == '\\' && i + 1 < line.size()) ++i;
            value += line[i];
        }
        // Cutting 5 characters keeps the slash: "$HOME/Desk" becomes the home folder plus "/Desk".
        if (value.compare(0, 6, "$HOME/") == 0) return homeFolder() + value.substr(5);
        if (value == "$HOME") return homeFolder();
        if (!value.empty() && value[0] == '/') return value;
        // The first line with the key decides; later ones are not tried.
        return "";
    }
    return "";
}

bool equalsIgnoringCase(std::string_view a, std::string_view b) { return makeLower(a) == makeLower(b); }

// Takes the component up to the next '\' (or the end) off the front of `path`.
std::string_view takeComponent(std::string_view& path) {
    std::size_t end = path.find('\\');
    std::string_view component = path.substr(0, end);
    // remove_prefix must not be given npos, so the last component empties the path instead.
    path.remove_prefix(end == std::string_view::npos ? path.size() : end + 1);
    return component;
}

}  // namespace

std::string userFolderHost(UserFolder folder) {
    const FolderNames& names = namesOf(folder);
    std::string text;
    readWholeHostFile(configHome() + "/user-dirs.dirs", text);  // a missing file is no entry
    std::string value = userDirsValue(text, names.xdgKey);
    if (value.empty()) value = homeFolder() + "/" + names.windowsName;
    while (value.size() > 1 && value.back() == '/') value.pop_back();
    return value;
}

std::optional<std::pair<std::string, std::string_view>> splitUserFolderPath(
    std::string_view systemPath) {
    // The components compared here are ASCII: a trail byte 0x5C could only
    // appear inside the rest, which is handed back untouched.
    std::string_view path = systemPath;
    if (!equalsIgnoringCase(takeComponent(path), "C:")) return std::nullopt;
    if (!equalsIgnoringCase(takeComponent(path), "Users")) return std::nullopt;
    if (!equalsIgnoringCase(takeComponent(path), userName())) return std::nullopt;
    std::string_view name = takeComponent(path);
    for (const FolderNames& names : kFolders) {
        if (!equalsIgnoringCase(name, names.windowsName)) continue;
        // The offset comes from the view's position because takeComponent has already eaten the
        // '\' that the rest must start with. In "C:\Users\me\Music\a.mid" the name starts at 12
        // and is 5 long, so the rest is "\a.mid" from 17.
        std::size_t restAt = static_cast<std::size_t>(name.data() + name.size() - systemPath.data());
        return std::pair{userFolderHost(names.folder), systemPath.substr(restAt)};
    }
    return std::nullopt;
}

std::string userName() {
    if (passwd* pw = getpwuid(getuid()); pw && pw->pw_name) return pw->pw_name;
    const char* env = std::getenv("USER");
    return env ? env : "";
}

std::string computerName() {
    // The zero fill and the byte held back keep the name terminated even if it was cut short.
    char name[256] = {};
    if (gethostname(name, sizeof name - 1) != 0) return "";
    return name;
}

}  // namespace platform

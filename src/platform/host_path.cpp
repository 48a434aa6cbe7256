#include "platform/host_path.h"

#include "platform/drive_table.h"
#include "platform/encoding.h"
#include "platform/error_codes.h"
#include "platform/shown_name.h"
#include "platform/sjis.h"
#include "platform/user_folders.h"

#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace platform {

namespace {

bool isSeparator(char c) { return c == '\\' || c == '/'; }

// Components of a system path, split at separators that start a character.
std::vector<std::string_view> components(std::string_view s) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= s.size();) {
        if (i == s.size() || isSeparator(s[i])) {
            if (i > start) out.push_back(s.substr(start, i - start));
            start = ++i;
        } else {
            i += charLength(s, i);
        }
    }
    return out;
}

// One host name that stays one entry of its folder: no separator, no NUL
// and no folder link.
bool isSingleName(std::string_view name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string_view::npos &&
           name.find('\0') == std::string_view::npos;
}

// The host name a component converts to from CP932; nothing when it is no
// valid CP932 or would not stay one name.
std::optional<std::string> convertedName(std::string_view comp) {
    if (isAscii(comp)) return isSingleName(comp) ? std::optional<std::string>(comp) : std::nullopt;
    Iconv toUtf8("UTF-8", "CP932");
    std::string name = toUtf8.convert(comp);
    if (!toUtf8.lossless() || !isSingleName(name)) return std::nullopt;
    return name;
}

// The components of a path with "." dropped and each ".." taking away the
// name before it: Windows reads a path by its text, not by the links on
// the disk. `climbs` counts the ".." that would go above the start. A
// name taken away must still be one that converts: a lead byte must not
// hide a separator that a following ".." then undoes.
struct Components {
    std::vector<std::string_view> names;
    std::size_t climbs = 0;
};

std::optional<Components> resolvedComponents(std::string_view s) {
    Components out;
    for (std::string_view comp : components(s)) {
        if (comp == ".") continue;
        if (comp != "..") {
            out.names.push_back(comp);
        } else if (out.names.empty()) {
            ++out.climbs;
        } else {
            if (!convertedName(out.names.back())) return std::nullopt;
            out.names.pop_back();
        }
    }
    return out;
}

void appendComponent(std::string& host, std::string_view name) {
    if (!host.empty() && host.back() != '/') host += '/';
    host += name;
}

void dropLastComponent(std::string& host, std::size_t rootLength) {
    if (host.size() <= rootLength) return;
    std::size_t slash = host.rfind('/');
    host.resize(slash == std::string::npos || slash < rootLength ? rootLength : slash);
}

std::string workingFolderHost() {
    std::vector<char> buf(4096);
    while (!getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE) return {};
        buf.resize(buf.size() * 2);
    }
    return buf.data();
}

// Where a path starts on the host: the folder its components are taken
// from, the drive root that ".." never goes above, and the drive's letter
// (0 when no drive holds the folder).
struct Start {
    std::string host;
    std::size_t rootLength = 0;
    char letter = 0;
};

// The working folder, on the drive that holds it ("/" when none does).
std::optional<Start> workingFolderStart() {
    Start start{workingFolderHost(), 1, 0};
    if (start.host.empty()) return std::nullopt;
    if (auto split = drives().splitHostPath(start.host)) {
        start.letter = split->first;
        start.rootLength = drives().hostRoot(start.letter)->size();
    }
    return start;
}

// The host name of the component `comp` of a path in host folder `parent`.
// A shown form stands for the one host name it was handed out for; any
// other component is converted from CP932.
std::optional<std::string> hostName(const std::string& parent, std::string_view comp) {
    if (!isReplacementForm(comp)) return convertedName(comp);
    std::optional<std::string> name = hostNameOfShown(parent, comp);
    if (name && !isSingleName(*name)) return std::nullopt;
    return name;  // nothing: '?' is no part of a real name
}

// Where the path `p` starts, with `rest` set to what follows that start:
// a drive's root, the working folder's drive root for "\\dir", the working
// folder for a relative path. Nothing for a drive without a host folder, a
// UNC path, or a working folder that is gone.
std::optional<Start> startOf(std::string_view p, std::string_view& rest) {
    if (char letter = driveLetterOf(p)) {
        auto root = drives().hostRoot(letter);
        if (!root) return std::nullopt;
        rest = p.substr(2);
        return Start{*root, root->size(), letter};
    }
    if (p.size() >= 2 && isSeparator(p[0]) && isSeparator(p[1])) return std::nullopt;
    std::optional<Start> start = workingFolderStart();
    if (start && isSeparator(p[0])) start->host.resize(start->rootLength);
    return start;
}

// When `names`, taken from the root of drive `letter`, begin with
// "Users\<user>\<folder>" of a user folder: `host` becomes that folder and
// `names` what follows it, viewing `text`.
void enterUserFolder(char letter, std::string& host, std::vector<std::string_view>& names, std::string& text) {
    text.assign({letter, ':'});
    for (std::string_view name : names) {
        text += '\\';
        text += name;
    }
    if (auto split = splitUserFolderPath(text)) {
        host = split->first;
        names = components(split->second);
    }
}

}  // namespace

char driveLetterOf(std::string_view p) {
    if (p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0])))
        return static_cast<char>(std::toupper(static_cast<unsigned char>(p[0])));
    return 0;
}

HostPath toHostPath(std::string_view p) {
    if (p.empty()) return {kErrorPathNotFound, {}};
    if (p.find('\0') != std::string_view::npos) return {kErrorInvalidName, {}};
    std::string_view rest = p;
    std::optional<Start> start = startOf(p, rest);
    if (!start) return {kErrorPathNotFound, {}};
    std::optional<Components> comps = resolvedComponents(rest);
    if (!comps) return {kErrorInvalidName, {}};
    std::string host = std::move(start->host);
    for (std::size_t i = 0; i < comps->climbs; ++i) dropLastComponent(host, start->rootLength);
    std::string text;
    if (start->letter && host.size() == start->rootLength) enterUserFolder(start->letter, host, comps->names, text);
    for (std::string_view comp : comps->names) {
        std::optional<std::string> name = hostName(host, comp);
        if (!name) return {kErrorInvalidName, {}};
        appendComponent(host, *name);
    }
    return {kOk, host};
}

HostPath resolvedHostPath(std::string_view systemPath) {
    HostPath hp = toHostPath(systemPath);
    if (!hp) return hp;
    const std::size_t slash = hp.path.rfind('/');
    const std::string parent = slash == std::string::npos ? "." : slash == 0 ? "/" : hp.path.substr(0, slash);
    std::unique_ptr<char, void (*)(void*)> real(realpath(parent.c_str(), nullptr), std::free);
    if (!real) return {errorFromErrno(errno, true), {}};
    std::string resolved = real.get();
    appendComponent(resolved, std::string_view(hp.path).substr(slash == std::string::npos ? 0 : slash + 1));
    return {kOk, resolved};
}

std::string toSystemPath(std::string_view hostPath) {
    std::string out;
    std::string_view rest = hostPath;
    std::string owned;
    if (!hostPath.empty() && hostPath[0] == '/') {
        if (auto split = drives().splitHostPath(hostPath)) {
            out = std::string(1, split->first) + ":\\";
            owned = split->second;
            rest = owned;
        } else {
            out.assign(1, '\\');
        }
    }
    bool first = true;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= rest.size(); ++i) {
        if (i < rest.size() && rest[i] != '/') continue;
        if (i > start) {
            if (!first) out += '\\';
            // "." and ".." are folder links, not names.
            const std::string_view comp = rest.substr(start, i - start);
            out += comp == "." || comp == ".." ? std::string(comp) : shownName(comp);
            first = false;
        }
        start = i + 1;
    }
    return out;
}

std::string currentDirectory() {
    const std::string host = workingFolderHost();
    return host.empty() ? std::string() : toSystemPath(host);
}

int setCurrentDirectory(std::string_view systemPath) {
    HostPath hp = toHostPath(systemPath);
    if (!hp) return hp.error;
    return chdir(hp.path.c_str()) == 0 ? kOk : errorFromErrno(errno, true);
}

}  // namespace platform

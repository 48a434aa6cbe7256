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

void appendComponent(std::string& host, std::string_view name) {
    if (!host.empty() && host.back() != '/') host += '/';
    host += name;
}

void dropLastComponent(std::string& host, std::size_t rootLength) {
    if (host.size() <= rootLength) return;
    std::size_t slash = host.rfind('/');
    host.resize(slash == std::string::npos || slash < rootLength ? rootLength : slash);
}

}  // namespace

char driveLetterOf(std::string_view p) {
    if (p.size() >= 2 && p[1] == ':' && std::isalpha(static_cast<unsigned char>(p[0])))
        return static_cast<char>(std::toupper(static_cast<unsigned char>(p[0])));
    return 0;
}

HostPath toHostPath(std::string_view p) {
    if (p.empty()) return {kErrorPathNotFound, {}};
    std::string host;
    std::string_view rest = p;
    bool absolute = true;
    if (auto userFolder = splitUserFolderPath(p)) {
        host = userFolder->first;
        rest = userFolder->second;
    } else if (char letter = driveLetterOf(p)) {
        auto root = drives().hostRoot(letter);
        if (!root) return {kErrorPathNotFound, {}};
        host = *root;
        rest = p.substr(2);
    } else if (p.size() >= 2 && isSeparator(p[0]) && isSeparator(p[1])) {
        return {kErrorPathNotFound, {}};
    } else if (isSeparator(p[0])) {
        char current = driveLetterOf(currentDirectory());
        auto root = current ? drives().hostRoot(current) : std::nullopt;
        host = root ? *root : "/";
    } else {
        absolute = false;
    }
    const std::size_t rootLength = host.size();
    for (std::string_view comp : components(rest)) {
        if (comp == ".") continue;
        // Windows resolves ".." by the text and never above the drive root.
        if (comp == ".." && absolute) {
            dropLastComponent(host, rootLength);
            continue;
        }
        std::string name;
        if (!isReplacementForm(comp)) {
            name = sjisToUtf8(comp);
        } else if (auto found = findShownEntry(host, comp)) {
            name = *found;
        } else if (auto remembered = rememberedHostName(comp)) {
            name = *remembered;
        } else {
            return {kErrorInvalidName, {}};  // '?' is no part of a real name
        }
        appendComponent(host, name);
    }
    return {kOk, host};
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
            out += shownName(rest.substr(start, i - start));
            first = false;
        }
        start = i + 1;
    }
    return out;
}

std::string currentDirectory() {
    std::vector<char> buf(4096);
    while (!getcwd(buf.data(), buf.size())) {
        if (errno != ERANGE) return {};
        buf.resize(buf.size() * 2);
    }
    return toSystemPath(buf.data());
}

int setCurrentDirectory(std::string_view systemPath) {
    HostPath hp = toHostPath(systemPath);
    if (!hp) return hp.error;
    return chdir(hp.path.c_str()) == 0 ? kOk : errorFromErrno(errno, true);
}

}  // namespace platform

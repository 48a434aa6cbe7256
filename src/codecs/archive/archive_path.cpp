/*
 * Turns paths given as double-byte text into normalised folder paths, local file times and an
 * ordered list of archive entries. The separator handling rests on doubleByteMask, because the
 * second byte of a double-byte character can have the value of "\". folderPathOf gives the form
 * with a closing "/" that ensureFolderPath and listFolderNames rely on. addZipEntries ties the
 * rest together: it asks for the status once, then records the path or recurses into the names
 * below it.
 */
#include "codecs/archive/archive_path.h"

#include "platform/file_find.h"
#include "platform/file_ops.h"

#include <ctime>

namespace codecs::archive {
namespace {

bool startsDoubleByte(unsigned char c) { return (c >= 0x80 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF); }

// The position of the last `c` that is no trail byte, or npos.
std::size_t lastSingle(std::string_view text, char c) {
    // The mask has to be built from the front: seen from the end, a trail byte cannot be told from
    // a single one.
    const std::vector<unsigned char> mask = doubleByteMask(text);
    for (std::size_t i = text.size(); i-- > 0;) {
        if (text[i] == c && mask[i] == 0) return i;
    }
    return std::string_view::npos;
}

}  // namespace

std::vector<unsigned char> doubleByteMask(std::string_view text) {
    std::vector<unsigned char> mask(text.size(), 0);
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!startsDoubleByte(static_cast<unsigned char>(text[i]))) continue;
        mask[i] = 1;
        // Steps over the trail byte so that it is not tested as a lead byte itself. The bytes 83
        // 5C 5C give 1 1 0: only the last one is a separator. A lead byte at the very end is
        // marked alone.
        if (i + 1 < text.size()) mask[++i] = 1;
    }
    return mask;
}

// "a/b/c" gives "a/b" and "a/" gives "a". "/a" gives "", the same as a name without a slash.
std::string zipNameFolder(std::string_view name) {
    const std::size_t slash = lastSingle(name, '/');
    return slash == std::string_view::npos ? std::string() : std::string(name.substr(0, slash));
}

FolderPath folderPathOf(std::string_view text) {
    if (text.empty()) return {};
    FolderPath folder{std::string(text), false};
    const std::vector<unsigned char> mask = doubleByteMask(text);
    for (std::size_t i = 0; i < text.size(); ++i) {
        // The replacement keeps the length, so the mask of the original text still fits the
        // changed path.
        if (folder.path[i] == '\\' && mask[i] == 0) folder.path[i] = '/';
    }
    if (folder.path.back() != '/' || mask.back() != 0) folder.path += '/';
    folder.isFolder = platform::isFolder(folder.path) ||
                      platform::isFolder(std::string_view(folder.path).substr(0, folder.path.size() - 1));
    return folder;
}

bool ensureFolderPath(const FolderPath& folder) {
    if (folder.path.empty() || folder.isFolder) return true;
    const std::string_view bare = std::string_view(folder.path).substr(0, folder.path.size() - 1);
    // For "a/b/c/" the parent is "a/b", which is made first in the same way. The recursion ends at
    // a folder that exists or at an empty parent.
    const std::string parent = zipNameFolder(bare);
    if (!parent.empty() && !ensureFolderPath(folderPathOf(parent))) return false;
    // The second test accepts a folder that came into being after isFolder was recorded.
    return platform::createFolder(bare) == 0 || platform::isFolder(bare);
}

PathInfo pathInfoOf(std::string_view path) {
    return pathInfoOf(path, platform::pathStatus(path));
}

PathInfo pathInfoOf(std::string_view path, const platform::PathStatus& status) {
    PathInfo info{std::string(path)};
    if (!status.exists) return info;
    if (status.folder) {
        info.size = -2;
    } else if (status.followed) {
        info.size = static_cast<std::int64_t>(status.size);
    }
    // Without `followed` a non-folder keeps size -1, and the time falls back to second 0 of the
    // epoch, as it does for times before it.
    const std::int64_t seconds = status.followed ? status.modified : 0;
    const std::time_t t = seconds < 0 ? 0 : static_cast<std::time_t>(seconds);
    std::tm local{};
    localtime_r(&t, &local);
    info.year = local.tm_year + 1900;
    info.month = local.tm_mon + 1;
    info.day = local.tm_mday;
    info.hour = local.tm_hour;
    info.minute = local.tm_min;
    info.second = local.tm_sec;
    return info;
}

std::vector<std::string> listFolderNames(const FolderPath& folder) {
    std::vector<std::string> names;
    if (folder.path.empty() || !folder.isFolder) return names;
    platform::FileFind find;
    bool more = find.FindFile(folder.path + "*");
    while (more) {
        // FindNextFile moves onto the entry and tells whether another follows, so the name is read
        // after it, also when it returns false.
        more = find.FindNextFile();
        if (!find.IsDots()) names.push_back(find.GetFileName());
    }
    return names;
}

void addZipEntries(std::string_view path, std::vector<ZipEntryInfo>& entries, std::vector<std::string>* links) {
    const platform::PathStatus status = platform::pathStatus(path);
    if (status.link) {
        if (links) links->emplace_back(path);
        return;
    }
    const PathInfo info = pathInfoOf(path, status);
    // Tests the size rather than the status, so a path that exists but gave no size is left out
    // too.
    if (info.size == -1) return;
    ZipEntryInfo entry{std::string(path), info.size, info.year, info.month, info.day,
                       info.hour, info.minute, info.second};
    if (info.size != -2) {
        entries.push_back(std::move(entry));
        return;
    }
    const FolderPath folder = folderPathOf(path);
    const std::vector<std::string> names = listFolderNames(folder);
    if (names.empty()) {
        entry.name += '/';
        entries.push_back(std::move(entry));
        return;
    }
    for (const std::string& name : names) addZipEntries(folder.path + name, entries, links);
}

}  // namespace codecs::archive

#include "platform/file_find.h"

#include "platform/drive_table.h"
#include "platform/error_codes.h"
#include "platform/host_path.h"
#include "platform/shown_name.h"
#include "platform/sjis.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>

namespace platform {

namespace {

char foldAscii(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

// The first eight bytes of a name with ASCII letters folded, as one
// big-endian number, a shorter name padded with zeros: where two prefixes
// differ, the folded names are in the order of the numbers.
std::uint64_t foldedPrefix(std::string_view name) {
    std::uint64_t prefix = 0;
    for (std::size_t i = 0; i < 8; ++i)
        prefix = prefix << 8 | (i < name.size() ? static_cast<unsigned char>(foldAscii(name.data()[i])) : 0u);
    return prefix;
}

bool sameChar(std::string_view a, std::string_view b) {
    if (a.size() == 1 && b.size() == 1) return foldAscii(a[0]) == foldAscii(b[0]);
    return a == b;
}

// '*' and '?' over characters, with backtracking to the last '*'. Both
// wildcards are below 0x40, so they never occur as trail bytes.
bool globMatch(std::string_view p, std::string_view n) {
    std::size_t pi = 0, ni = 0, starP = npos, starN = 0;
    while (ni < n.size()) {
        if (pi < p.size() && p[pi] == '*') {
            starP = ++pi;
            starN = ni;
            continue;
        }
        if (pi < p.size()) {
            std::size_t pl = charLength(p, pi), nl = charLength(n, ni);
            if ((p[pi] == '?' && pl == 1) || sameChar(p.substr(pi, pl), n.substr(ni, nl))) {
                pi += pl;
                ni += nl;
                continue;
            }
        }
        if (starP == npos) return false;
        starN += charLength(n, starN);
        ni = starN;
        pi = starP;
    }
    while (pi < p.size() && p[pi] == '*') ++pi;
    return pi == p.size();
}

// Position of the last path separator at a character start, or npos.
std::size_t lastSeparator(std::string_view s) {
    std::size_t a = findLastChar(s, '\\'), b = findLastChar(s, '/');
    if (a == npos) return b;
    if (b == npos) return a;
    return std::max(a, b);
}

// A drive root lists no "." and "..".
bool isDriveRoot(std::string_view folderPart, std::string host) {
    if (folderPart.empty()) {
        std::string cwd = currentDirectory();
        return cwd.size() == 3 && cwd.substr(1) == ":\\";
    }
    while (host.size() > 1 && host.back() == '/') host.pop_back();
    if (host == "/") return true;
    char letter = driveLetterOf(folderPart);
    if (!letter) letter = driveLetterOf(currentDirectory());
    auto root = letter ? drives().hostRoot(letter) : std::nullopt;
    return root && *root == host;
}

// Whether a pattern matches every name: a run of '*', also with ".*" after
// it ("*.*").
bool matchesEveryName(std::string_view pattern) {
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*") pattern.remove_suffix(2);
    return !pattern.empty() && pattern.find_first_not_of('*') == npos;
}

}  // namespace

unsigned attributesFor(unsigned hostMode, std::string_view hostName) {
    unsigned a = S_ISDIR(hostMode) ? FILE_ATTRIBUTE_DIRECTORY : FILE_ATTRIBUTE_ARCHIVE;
    if (!(hostMode & S_IWUSR)) a |= FILE_ATTRIBUTE_READONLY;
    if (hostName.size() > 1 && hostName[0] == '.' && hostName != "..") a |= FILE_ATTRIBUTE_HIDDEN;
    return a;
}

bool matchesWildcard(std::string_view pattern, std::string_view name) {
    if (pattern.size() >= 2 && pattern.substr(pattern.size() - 2) == ".*" &&
        globMatch(pattern.substr(0, pattern.size() - 2), name))
        return true;
    if (!pattern.empty() && pattern.back() == '.' && pattern.find_first_not_of('.') != npos) {
        while (pattern.back() == '.') pattern.remove_suffix(1);
        return findChar(name, '.') == npos && globMatch(pattern, name);
    }
    return globMatch(pattern, name);
}

FileFind::FileFind() = default;
FileFind::~FileFind() = default;

bool FileFind::FindFile(std::string_view pattern) {
    Close();
    std::size_t sep = lastSeparator(pattern);
    std::string_view folderPart;
    if (sep != npos) {
        folderPart = pattern.substr(0, sep + 1);
        m_prefix = std::string(pattern.substr(0, sep)) + "\\";
    } else if (driveLetterOf(pattern)) {
        folderPart = pattern.substr(0, 2);
        m_prefix = folderPart;
    }
    m_pattern = pattern.substr(folderPart.size());
    std::string host = ".";
    if (!folderPart.empty()) {
        HostPath hp = toHostPath(folderPart);
        if (!hp) {
            m_error = hp.error;
            return false;
        }
        host = hp.path.empty() ? "." : hp.path;
    }
    if (m_pattern.empty()) {
        m_error = kErrorFileNotFound;
        return false;
    }
    m_dir.reset(opendir(host.c_str()));
    if (!m_dir) {
        m_error = errorFromErrno(errno, true);
        return false;
    }
    m_dotsLeft = isDriveRoot(folderPart, host) ? 0 : 2;
    readMatchingNames();
    m_hasNext = advance();
    if (!m_hasNext) m_error = kErrorFileNotFound;
    return m_hasNext;
}

bool FileFind::FindNextFile() {
    if (!m_hasNext) return false;
    m_currentSlot = 1 - m_currentSlot;
    m_hasNext = advance();
    return m_hasNext;
}

void FileFind::Close() {
    m_dir.reset();
    m_nameText.clear();
    m_names.clear();
    m_nextName = 0;
    m_prefix.clear();
    m_pattern.clear();
    m_dotsLeft = 0;
    m_localTimes = {};
    m_entries[0] = {};
    m_entries[1] = {};
    m_currentSlot = 0;
    m_hasNext = false;
    m_error = kOk;
}

std::string FileFind::GetFilePath() const { return m_prefix + entry().name; }

bool FileFind::advance() {
    while (m_dotsLeft > 0) {
        const std::string_view dots = m_dotsLeft-- == 2 ? "." : "..";
        if (matchesWildcard(m_pattern, dots) && fill(dots, dots, nextEntry())) return true;
    }
    while (m_nextName < m_names.size()) {
        const Name& name = m_names[m_nextName++];
        if (fill(hostName(name), shownName(name), nextEntry())) return true;
    }
    return false;
}

// Each name is converted once: the shown form matched here is the one
// handed out. All names share one buffer: a folder costs a few
// allocations, not two for each entry.
void FileFind::readMatchingNames() {
    m_nameText.clear();
    m_names.clear();
    m_nextName = 0;
    const bool everyName = matchesEveryName(m_pattern);
    while (dirent* e = readdir(m_dir.get())) {
        const std::string_view host = e->d_name;
        if (host == "." || host == "..") continue;
        const std::size_t hostAt = m_nameText.size();
        m_nameText.append(host);
        m_nameText += '\0';
        const std::size_t shownAt = m_nameText.size();
        m_namer.append(host, m_nameText);
        const std::size_t shownSize = m_nameText.size() - shownAt;
        if (!everyName && !matchesWildcard(m_pattern, std::string_view(m_nameText).substr(shownAt, shownSize))) {
            m_nameText.resize(hostAt);
            continue;
        }
        m_names.push_back({hostAt, shownAt, static_cast<std::uint32_t>(host.size()),
                           static_cast<std::uint32_t>(shownSize)});
    }
    sortNames();
}

// NTFS order: the names with ASCII letters folded, then the names
// themselves, byte by byte (UTF-8 byte order is code point order). The
// first eight folded bytes, as one number, decide most comparisons; the
// rest compares as whole runs of bytes of one folded copy of all names.
std::vector<std::size_t> folderNameOrder(const std::vector<std::string_view>& names) {
    std::string folded;
    std::vector<std::size_t> at(names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        at[i] = folded.size();
        folded += names[i];
    }
    std::transform(folded.begin(), folded.end(), folded.begin(), foldAscii);
    struct Key {
        std::uint64_t prefix;
        std::size_t index;
    };
    std::vector<Key> keys(names.size());
    for (std::size_t i = 0; i < keys.size(); ++i) keys[i] = {foldedPrefix(names[i]), i};
    const auto foldedName = [&](const Key& k) { return std::string_view(folded).substr(at[k.index], names[k.index].size()); };
    std::sort(keys.begin(), keys.end(), [&](const Key& a, const Key& b) {
        if (a.prefix != b.prefix) return a.prefix < b.prefix;
        if (const int c = foldedName(a).compare(foldedName(b))) return c < 0;
        return names[a.index] < names[b.index];
    });
    std::vector<std::size_t> order(keys.size());
    for (std::size_t i = 0; i < keys.size(); ++i) order[i] = keys[i].index;
    return order;
}

void FileFind::sortNames() {
    std::vector<std::string_view> hosts(m_names.size());
    for (std::size_t i = 0; i < hosts.size(); ++i) hosts[i] = hostName(m_names[i]);
    std::vector<Name> sorted;
    sorted.reserve(m_names.size());
    for (const std::size_t i : folderNameOrder(hosts)) sorted.push_back(m_names[i]);
    m_names.swap(sorted);
}

bool FileFind::fill(std::string_view hostName, std::string_view shown, FindEntry& out) {
    const int dirFd = dirfd(m_dir.get());
    struct stat st;
    if (fstatat(dirFd, hostName.data(), &st, 0) != 0) {
        // A dangling link is listed as an empty file; an entry gone since
        // readdir is not listed.
        if (fstatat(dirFd, hostName.data(), &st, AT_SYMLINK_NOFOLLOW) != 0) return false;
        st.st_mode = S_IFREG | (st.st_mode & 07777);
        st.st_size = 0;
    }
    out.name.assign(shown);
    out.hostName.assign(hostName);
    out.hostMode = st.st_mode;
    out.attributes = attributesFor(st.st_mode, hostName);
    out.size = S_ISDIR(st.st_mode) ? 0 : static_cast<std::uint64_t>(st.st_size);
    out.modified = st.st_mtim.tv_sec;
    out.localModified = m_localTimes.at(st.st_mtim.tv_sec);
    return true;
}

}  // namespace platform

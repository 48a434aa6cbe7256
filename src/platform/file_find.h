#pragma once
// Finding the entries of a folder by a pattern, as the framework's file-find
// class does it, over system paths.
//
// The last component of the pattern may hold the wildcards '*' (any run of
// characters) and '?' (one character, a double-byte character counting as
// one); "*.*" matches every name, also those without a dot, and matching
// ignores the case of ASCII letters as Windows does. Names are matched and
// handed out as shown names (shown_name.h), so a name CP932 cannot hold is
// found, and reached again, by its shown form.
//
// "." and ".." come first for a folder that is not a drive root, as Windows
// lists them; the other entries follow in name order with ASCII letters
// folded, as an NTFS folder hands them out, whatever order the host file
// system keeps. A symbolic link shows its target's kind, size and time; a
// dangling one is a file of size 0.

#include <cstdint>
#include <ctime>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <dirent.h>

#include "platform/local_times.h"
#include "platform/shown_name.h"

namespace platform {

enum FileAttributeBits : unsigned {
    FILE_ATTRIBUTE_READONLY = 0x01,   // the owner write bit is missing
    FILE_ATTRIBUTE_HIDDEN = 0x02,     // the host name starts with a dot
    FILE_ATTRIBUTE_SYSTEM = 0x04,     // never set: no host form
    FILE_ATTRIBUTE_DIRECTORY = 0x10,
    FILE_ATTRIBUTE_ARCHIVE = 0x20,    // every file that is not a folder
};
constexpr unsigned INVALID_FILE_ATTRIBUTES = 0xFFFFFFFFu;

// The Windows attribute bits of a host entry with this st_mode (of the
// link's target) and host name.
unsigned attributesFor(unsigned hostMode, std::string_view hostName);

// Whether a name matches a wildcard pattern by the rules above; both are
// CP932. A pattern ending in ".*" also matches the name without that end
// ("a.*" matches "a"), and one ending in "." matches names without a dot.
bool matchesWildcard(std::string_view pattern, std::string_view name);

// The order in which a folder's entries are handed out (see above), as the
// indices of these host names.
std::vector<std::size_t> folderNameOrder(const std::vector<std::string_view>& names);

// One found entry.
struct FindEntry {
    std::string name;             // shown name (CP932)
    unsigned attributes = 0;      // FILE_ATTRIBUTE_* bits
    std::uint64_t size = 0;       // 0 for folders
    std::int64_t modified = 0;    // seconds since 1970 (UTC)
    std::tm localModified{};      // `modified` in local time
    std::string hostName;         // the name on the host, to open it by
    unsigned hostMode = 0;        // st_mode (of a link's target; a dangling link: S_IFREG)
};

// The framework's order of calls: FindFile() says whether anything matches;
// each FindNextFile() then makes the next match current and says whether
// another one follows, so the last entry is current after the call that
// returns false:
//     bool more = find.FindFile("C:\\dir\\*.*");
//     while (more) { more = find.FindNextFile(); use(find.GetFileName()); }
class FileFind {
public:
    FileFind();
    ~FileFind();
    FileFind(const FileFind&) = delete;
    FileFind& operator=(const FileFind&) = delete;

    // Starts a search over a system path pattern; false when nothing
    // matches or the folder cannot be read (see error()).
    bool FindFile(std::string_view pattern = "*.*");
    // Makes the next match current; false when it was the last one.
    bool FindNextFile();
    void Close();

    // 0, or why the search found nothing: 2 no match, 3 no such folder or
    // drive, 5 the folder cannot be read.
    int error() const { return m_error; }

    const FindEntry& entry() const { return m_entries[m_currentSlot]; }
    const std::string& GetFileName() const { return entry().name; }
    // The folder part of the pattern joined with the current name.
    std::string GetFilePath() const;
    std::uint64_t GetLength() const { return entry().size; }
    std::int64_t GetLastWriteTime() const { return entry().modified; }
    unsigned GetAttributes() const { return entry().attributes; }
    bool IsDirectory() const { return entry().attributes & FILE_ATTRIBUTE_DIRECTORY; }
    bool IsReadOnly() const { return entry().attributes & FILE_ATTRIBUTE_READONLY; }
    bool IsHidden() const { return entry().attributes & FILE_ATTRIBUTE_HIDDEN; }
    bool IsDots() const { return entry().name == "." || entry().name == ".."; }

    // The open folder, for opening and testing entries by their host names
    // relative to it (openat, fstatat): no path is walked again per entry.
    // Valid until Close() or the next FindFile(); -1 when none is open.
    int folderDescriptor() const { return m_dir ? dirfd(m_dir.get()) : -1; }

private:
    struct DirCloser {
        void operator()(DIR* d) const { closedir(d); }
    };
    // Reads ahead to the next matching entry; false at the end.
    bool advance();
    void readMatchingNames();
    void sortNames();
    // `hostName` ends in a zero byte.
    bool fill(std::string_view hostName, std::string_view shown, FindEntry& out);

    // A matching entry: where its host name (with a zero byte after it)
    // and its shown name lie in m_nameText.
    struct Name {
        std::size_t host, shown;
        std::uint32_t hostSize, shownSize;
    };
    std::string_view hostName(const Name& n) const { return std::string_view(m_nameText).substr(n.host, n.hostSize); }
    std::string_view shownName(const Name& n) const { return std::string_view(m_nameText).substr(n.shown, n.shownSize); }

    std::unique_ptr<DIR, DirCloser> m_dir;
    ShownNamer m_namer;
    LocalTimes m_localTimes;
    std::string m_nameText;     // the names of all entries, one buffer
    std::vector<Name> m_names;  // matching entries, in name order
    std::size_t m_nextName = 0;
    std::string m_prefix;  // the pattern's folder part, with its separator
    std::string m_pattern;
    int m_dotsLeft = 0;  // "." and ".." still to hand out: 2, 1 or 0
    // The current entry and the one read ahead; FindNextFile() swaps their
    // roles, so both keep their string buffers and an entry costs no
    // allocation once they are long enough.
    FindEntry m_entries[2];
    int m_currentSlot = 0;
    FindEntry& nextEntry() { return m_entries[1 - m_currentSlot]; }
    bool m_hasNext = false;
    int m_error = 0;
};

}  // namespace platform

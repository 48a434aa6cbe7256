#pragma once
// The recent-file list: at most ten paths, the latest first, kept in the
// file "recent.txt" of the program folder (one Shift-JIS path a line).
// Adding a path already listed (compared without case, as Windows paths
// are) moves it to the top; an empty path or one holding a line break is
// not taken.

#include <string>
#include <string_view>
#include <vector>

namespace app {

class RecentFileList {
public:
    static constexpr std::size_t kMaxEntries = 10;

    // Reads the list file at the system path; a missing file is an empty list.
    void Load(const std::string& systemPath);
    // Writes the list file atomically; 0 or the Windows error code.
    [[nodiscard]] int Save(const std::string& systemPath) const;

    void Add(std::string_view path);
    const std::vector<std::string>& entries() const { return m_entries; }

private:
    std::vector<std::string> m_entries;
};

}  // namespace app

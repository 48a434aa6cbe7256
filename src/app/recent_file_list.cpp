/*
 * Keeps a short list of paths in memory, newest first, and reads or writes it as a text file with
 * one path a line. Load and Add both enforce the size limit, and Save writes the entries in list
 * order, so the order survives a round trip.
 */
#include "app/recent_file_list.h"

#include "platform/file.h"
#include "platform/sjis.h"

#include <algorithm>

namespace app {

void RecentFileList::Load(const std::string& systemPath) {
    m_entries.clear();
    std::string text;
    // The list was cleared first, so a failed read leaves it empty rather than stale.
    if (platform::readWholeFile(systemPath, text) != 0) return;
    std::size_t pos = 0;
    while (pos < text.size() && m_entries.size() < kMaxEntries) {
        std::size_t end = text.find('\n', pos);
        // A last line without a line feed still counts as an entry.
        if (end == std::string::npos) end = text.size();
        std::string line = text.substr(pos, end - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) m_entries.push_back(std::move(line));
        pos = end + 1;
    }
}

int RecentFileList::Save(const std::string& systemPath) const {
    std::string text;
    for (const std::string& e : m_entries) text += e + "\r\n";
    return platform::writeFileAtomic(systemPath, text);
}

void RecentFileList::Add(std::string_view path) {
    // A line break would split the entry in the list file.
    if (path.empty() || path.find_first_of("\r\n") != std::string_view::npos) return;
    const std::string key = platform::makeLower(std::string(path));
    // Dropping the old entry before inserting keeps the list free of duplicates and takes on the
    // new spelling.
    std::erase_if(m_entries, [&key](const std::string& e) { return platform::makeLower(e) == key; });
    m_entries.insert(m_entries.begin(), std::string(path));
    if (m_entries.size() > kMaxEntries) m_entries.resize(kMaxEntries);
}

}  // namespace app

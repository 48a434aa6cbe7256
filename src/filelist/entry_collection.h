#pragma once
// The entry collection: the temporary store that one list rebuild fills
// from a source (local folder, FTP folder, network level) before the
// ordering step places its rows into the pane. Row 0 is "." and row 1 is
// "..", both with size -1 and time 0; a source stores from row 2 on. In the
// collection a folder has size -1 (the ordering makes it -2).
//
// Names live in 256-byte slots as in the pane: at most 255 bytes and a
// zero. The collection never grows past its row limit (the document's
// fhold): store() refuses a row beyond it. The arrays grow with the rows
// stored, so a rebuild of a small folder costs nothing in proportion to
// the limit.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace filelist {

inline constexpr int kSlotBytes = 256;

// Copies at most 255 bytes of `text` and a zero into the slot of `row`.
void putSlot(std::vector<char>& slots, int row, std::string_view text);
// The text of a slot ("" for a row outside the buffer).
std::string_view slotText(const std::vector<char>& slots, int row);

struct EntryRow {
    std::string_view name;
    std::string_view subPath;    // sub-folder path below the listed folder
    std::string_view extension;  // without the dot; "*" for a file without one
    int attr = 0;
    std::int64_t size = -1;      // -1 for a folder
    std::int64_t time = 0;       // seconds since 1970, 0 no valid time
};

class EntryCollection {
public:
    // At most `limit` rows (at least 2); rows 0 and 1 are "." and "..".
    explicit EntryCollection(int limit);

    int limit() const { return m_limit; }
    // Stores a row at `rows` and counts it; false when the limit is reached.
    bool store(const EntryRow& row);
    // Drops the last row (a nested read gives back its folder row).
    void dropLast();
    // Back to "." and ".." with zero counters.
    void reset();

    std::string_view name(int row) const { return slotText(names, row); }
    std::string_view subPath(int row) const { return slotText(subPaths, row); }
    std::string_view extension(int row) const { return slotText(extensions, row); }

    std::vector<char> names, subPaths, extensions;
    std::vector<int> attrs;
    std::vector<std::int64_t> sizes, times;
    int rows = 2;               // rows used, "." and ".." included
    int files = 0;              // files counted while reading
    std::uint64_t bytes = 0;    // their byte total
    bool cut = false;           // entries were left out at the limit

private:
    void resizeRows(int count);

    int m_limit;
};

// The extension slot text of an entry name: the text after the last "."
// when that "." stands at position 1 or later of a name longer than one
// character, else "*".
std::string_view extensionOf(std::string_view name);

}  // namespace filelist

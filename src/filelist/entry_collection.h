#pragma once
// The entry collection: the temporary store that one list rebuild fills
// from a source (local folder, FTP folder, network level) before the
// ordering step places its rows into the pane. Row 0 is "." and row 1 is
// "..", both with size -1 and time 0; a source stores from row 2 on. In the
// collection a folder has size -1 (the ordering makes it -2).
//
// Names are cut to 255 bytes, as the pane's 256-byte slots hold them. The
// collection never grows past its row limit (the document's fhold):
// store() refuses a row beyond it. The texts of all rows share one growing
// buffer, so a rebuild costs memory and time in proportion to the rows
// stored and the length of their names, never to the limit.

#include "platform/zeroed_allocator.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace filelist {

inline constexpr int kSlotBytes = 256;

// The name slots of a list: kSlotBytes bytes a row.
using SlotBuffer = std::vector<char, platform::ZeroedAllocator<char>>;

// Copies at most 255 bytes of `text` and a zero into the slot of `row`.
void putSlot(SlotBuffer& slots, int row, std::string_view text);
// The text of a slot ("" for a row outside the buffer).
std::string_view slotText(const SlotBuffer& slots, int row);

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

    // The texts of a row; "" for a row that was not stored.
    std::string_view name(int row) const { return text(m_names, row); }
    std::string_view subPath(int row) const { return text(m_subPaths, row); }
    std::string_view extension(int row) const { return text(m_extensions, row); }

    std::vector<int> attrs;
    std::vector<std::int64_t> sizes, times;
    int rows = 2;               // rows used, "." and ".." included
    int files = 0;              // files counted while reading
    std::uint64_t bytes = 0;    // their byte total
    bool cut = false;           // entries were left out at the limit

private:
    // Where a row's text lies in m_text.
    struct TextSpan {
        std::uint32_t offset = 0;
        std::uint32_t size = 0;
    };
    std::string_view text(const std::vector<TextSpan>& spans, int row) const;
    std::string_view text(TextSpan span) const;
    // The span of a text cut as a slot cuts it: the end of `reuse` (the
    // text of `reuseSpan`) when it ends with that text, else a new copy.
    TextSpan keep(std::string_view text, std::string_view reuse, TextSpan reuseSpan);

    std::string m_text;
    std::vector<TextSpan> m_names, m_subPaths, m_extensions;
    int m_limit;
};

// The extension slot text of an entry name: the text after the last "."
// when that "." stands at position 1 or later of a name longer than one
// character, else "*".
std::string_view extensionOf(std::string_view name);

}  // namespace filelist

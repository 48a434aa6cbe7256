#include "filelist/entry_collection.h"

#include "platform/sjis.h"

#include <algorithm>
#include <cstring>

namespace filelist {

void putSlot(std::vector<char>& slots, int row, std::string_view text) {
    if (row < 0 || static_cast<std::size_t>(row + 1) * kSlotBytes > slots.size()) return;
    const std::size_t n = std::min<std::size_t>(text.size(), kSlotBytes - 1);
    char* slot = slots.data() + static_cast<std::size_t>(row) * kSlotBytes;
    std::memcpy(slot, text.data(), n);
    slot[n] = 0;
}

std::string_view slotText(const std::vector<char>& slots, int row) {
    if (row < 0 || static_cast<std::size_t>(row + 1) * kSlotBytes > slots.size()) return {};
    const char* slot = slots.data() + static_cast<std::size_t>(row) * kSlotBytes;
    return {slot, strnlen(slot, kSlotBytes - 1)};
}

EntryCollection::EntryCollection(int limit) : m_limit(std::max(limit, 2)) { reset(); }

void EntryCollection::resizeRows(int count) {
    const std::size_t n = static_cast<std::size_t>(count);
    names.resize(n * kSlotBytes, 0);
    subPaths.resize(n * kSlotBytes, 0);
    extensions.resize(n * kSlotBytes, 0);
    attrs.resize(n, 0);
    sizes.resize(n, -1);
    times.resize(n, 0);
}

void EntryCollection::reset() {
    resizeRows(2);
    putSlot(names, 0, ".");
    putSlot(names, 1, "..");
    for (int r : {0, 1}) {
        putSlot(subPaths, r, "");
        putSlot(extensions, r, "");
        attrs[r] = 0;
        sizes[r] = -1;
        times[r] = 0;
    }
    rows = 2;
    files = 0;
    bytes = 0;
    cut = false;
}

bool EntryCollection::store(const EntryRow& row) {
    if (rows >= m_limit) return false;
    if (static_cast<std::size_t>(rows) >= attrs.size()) resizeRows(rows + 1);
    putSlot(names, rows, row.name);
    putSlot(subPaths, rows, row.subPath);
    putSlot(extensions, rows, row.extension);
    attrs[rows] = row.attr;
    sizes[rows] = row.size;
    times[rows] = row.time;
    ++rows;
    return true;
}

void EntryCollection::dropLast() {
    if (rows > 2) --rows;
}

std::string_view extensionOf(std::string_view name) {
    if (name.size() <= 1) return "*";
    const std::size_t dot = platform::findLastChar(name, '.');
    if (dot == platform::npos || dot < 1) return "*";
    return name.substr(dot + 1);
}

}  // namespace filelist

#include "filelist/entry_collection.h"

#include "platform/sjis.h"

#include <algorithm>
#include <cstring>
#include <limits>

namespace filelist {

void putSlot(SlotBuffer& slots, int row, std::string_view text) {
    if (row < 0 || static_cast<std::size_t>(row + 1) * kSlotBytes > slots.size()) return;
    const std::size_t n = std::min<std::size_t>(text.size(), kSlotBytes - 1);
    char* slot = slots.data() + static_cast<std::size_t>(row) * kSlotBytes;
    if (n > 0) std::memcpy(slot, text.data(), n);
    slot[n] = 0;
}

std::string_view slotText(const SlotBuffer& slots, int row) {
    if (row < 0 || static_cast<std::size_t>(row + 1) * kSlotBytes > slots.size()) return {};
    const char* slot = slots.data() + static_cast<std::size_t>(row) * kSlotBytes;
    return {slot, strnlen(slot, kSlotBytes - 1)};
}

namespace {

// Three texts of at most 255 bytes a row: the spans' 32-bit offsets
// never overflow.
constexpr std::size_t kMaxTextBytes = std::numeric_limits<std::uint32_t>::max() - 3 * kSlotBytes;

// Rows and name bytes a row room is made for at the start.
constexpr int kReservedRows = 1024;
constexpr std::size_t kReservedTextBytes = 32;

// A text as a 256-byte slot keeps it: up to a zero byte, at most 255 bytes.
std::string_view slotForm(std::string_view text) {
    text = text.substr(0, std::min<std::size_t>(text.size(), kSlotBytes - 1));
    return text.substr(0, std::min(text.size(), text.find('\0')));
}

}  // namespace

EntryCollection::EntryCollection(int limit) : m_limit(std::max(limit, 2)) {
    // Room for the rows of most folders at once, so that a large folder
    // grows its arrays a few times and not from two rows up.
    const std::size_t rows = static_cast<std::size_t>(std::min(m_limit, kReservedRows));
    for (std::vector<TextSpan>* spans : {&m_names, &m_subPaths, &m_extensions}) spans->reserve(rows);
    attrs.reserve(rows);
    sizes.reserve(rows);
    times.reserve(rows);
    m_text.reserve(rows * kReservedTextBytes);
    reset();
}

std::string_view EntryCollection::text(const std::vector<TextSpan>& spans, int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= spans.size()) return {};
    return text(spans[static_cast<std::size_t>(row)]);
}

std::string_view EntryCollection::text(TextSpan span) const {
    return std::string_view(m_text).substr(span.offset, span.size);
}

EntryCollection::TextSpan EntryCollection::keep(std::string_view text, std::string_view reuse, TextSpan reuseSpan) {
    text = slotForm(text);
    if (reuse.size() >= text.size() && reuse.substr(reuse.size() - text.size()) == text)
        return {reuseSpan.offset + static_cast<std::uint32_t>(reuse.size() - text.size()),
                static_cast<std::uint32_t>(text.size())};
    const TextSpan span{static_cast<std::uint32_t>(m_text.size()), static_cast<std::uint32_t>(text.size())};
    m_text.append(text);
    return span;
}

void EntryCollection::reset() {
    m_text.clear();
    m_names.clear();
    m_subPaths.clear();
    m_extensions.clear();
    attrs.clear();
    sizes.clear();
    times.clear();
    rows = 0;
    for (const char* dots : {".", ".."}) store({dots, "", "", 0, -1, 0});
    files = 0;
    bytes = 0;
    cut = false;
}

bool EntryCollection::store(const EntryRow& row) {
    if (rows >= m_limit || m_text.size() > kMaxTextBytes) return false;
    // A row's extension is mostly the end of its name and its sub-folder
    // path that of the row before: such texts are kept once.
    const TextSpan name = keep(row.name, {}, {});
    const TextSpan path = m_subPaths.empty() ? keep(row.subPath, {}, {})
                                             : keep(row.subPath, subPath(rows - 1), m_subPaths.back());
    m_extensions.push_back(keep(row.extension, text(name), name));
    m_names.push_back(name);
    m_subPaths.push_back(path);
    attrs.push_back(row.attr);
    sizes.push_back(row.size);
    times.push_back(row.time);
    ++rows;
    return true;
}

void EntryCollection::dropLast() {
    if (rows <= 2) return;
    for (std::vector<TextSpan>* spans : {&m_names, &m_subPaths, &m_extensions}) spans->pop_back();
    attrs.pop_back();
    sizes.pop_back();
    times.pop_back();
    --rows;
}

std::string_view extensionOf(std::string_view name) {
    if (name.size() <= 1) return "*";
    const std::size_t dot = platform::findLastChar(name, '.');
    if (dot == platform::npos || dot < 1) return "*";
    return name.substr(dot + 1);
}

}  // namespace filelist

/*
 * Keeps variable-length runs of bytes in the planes of a CellStore that is only referenced, so the
 * store must outlive the buffer. Reads and writes go through at and set, which accept just the
 * slots counted so far. append therefore raises the count before replaceLast writes the bytes.
 * anchorSlot and anchorBox are inverse encodings of a box.
 */
#include "convert/powerpoint/slot_buffer.h"

#include <algorithm>

namespace convert::powerpoint {

namespace {

// An anchor field as its two digit characters say it.
int digitPair(std::uint8_t tens, std::uint8_t ones) { return (tens - '0') * 10 + (ones - '0'); }

}  // namespace

SlotBuffer::SlotBuffer(CellStore& cells) : m_cells(cells) {
    if (cells.planeSize <= 0) return;
    // The plane count is cut to what the bytes hold: 20 planes claimed at 100 bytes each, with
    // 1500 bytes present, give 15. One of them stays free for the NUL, so m_chars is at most 14.
    m_planes = std::min(cells.planeCount, static_cast<int>(cells.textPlanes.size() / static_cast<std::size_t>(cells.planeSize)));
    m_capacity = std::clamp(cells.n_tbl, 0, cells.planeSize);
    m_chars = std::clamp(cells.n_char, 0, std::max(m_planes - 1, 0));
}

std::uint8_t SlotBuffer::at(int slot, int k) const {
    if (slot < 0 || slot >= m_count || k < 0 || k >= m_planes) return 0;
    return m_cells.cell_text(k)[slot];
}

void SlotBuffer::set(int slot, int k, std::uint8_t value) {
    if (slot < 0 || slot >= m_count || k < 0 || k >= m_planes) return;
    m_cells.cell_text(k)[slot] = value;
}

bool SlotBuffer::append(std::string_view bytes) {
    if (full()) return false;
    ++m_count;
    replaceLast(bytes);
    return true;
}

void SlotBuffer::replaceLast(std::string_view bytes) {
    const int slot = m_count - 1;
    // With 15 planes, 20 bytes are cut to 14 in planes 0 to 13, and the NUL goes to plane 14.
    const int n = std::min(static_cast<int>(bytes.size()), std::max(m_planes - 1, 0));
    for (int k = 0; k < n; ++k) set(slot, k, static_cast<std::uint8_t>(bytes[static_cast<std::size_t>(k)]));
    set(slot, n, 0);
}

bool SlotBuffer::appendMarker(std::uint8_t kind) {
    const char fields[] = {static_cast<char>(kMarker), static_cast<char>(kind), 0, 0, 0, 0, 0};
    return append(std::string_view(fields, sizeof fields));
}

void SlotBuffer::appendText(std::string_view text) {
    // A step of zero would never advance the loop below.
    if (m_chars == 0) return;
    for (std::size_t at = 0; at < text.size(); at += static_cast<std::size_t>(m_chars))
        if (!append(text.substr(at, static_cast<std::size_t>(m_chars)))) return;
}

std::string SlotBuffer::bytes(int slot) const {
    std::string out;
    for (int k = 0; k < m_chars; ++k) {
        const std::uint8_t b = at(slot, k);
        if (b == 0) break;
        out.push_back(static_cast<char>(b));
    }
    return out;
}

bool SlotBuffer::isFilled(int slot) const {
    if (m_chars == 0 || isMarker(slot) || isAnchor(slot)) return false;
    for (int k = 0; k < m_chars; ++k)
        if (at(slot, k) == 0) return false;
    return true;
}

Box SlotBuffer::anchorBox(int slot) const {
    // Call this for anchor slots only: a zero byte decodes as -48, not as 0.
    return {digitPair(at(slot, 1), at(slot, 2)), digitPair(at(slot, 3), at(slot, 4)), digitPair(at(slot, 5), at(slot, 6)),
            digitPair(at(slot, 7), at(slot, 8)), at(slot, 9) - '0'};
}

std::string anchorSlot(char kind, const Box& box) {
    std::string slot(1, kind);
    for (const int value : {box.left, box.top, box.right, box.bottom}) {
        // 37 becomes "37"; 120 becomes "<0", which digitPair turns back into 12 * 10 + 0.
        slot.push_back(static_cast<char>('0' + value / 10));
        slot.push_back(static_cast<char>('0' + value % 10));
    }
    slot.push_back(static_cast<char>('0' + box.style));
    slot += "\r\n";
    return slot;
}

}  // namespace convert::powerpoint

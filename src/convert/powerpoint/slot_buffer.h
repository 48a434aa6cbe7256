#pragma once
// The slot buffer of a presentation: what the record walk collects and the
// page layout reads, kept in the cell store's text planes (byte k of slot s
// is byte s of plane k). A slot is a NUL-terminated run of bytes of one
// kind: a marker (first byte 0xFF, second its kind, then small fields), a
// box anchor ("\\" from a shape's own anchor, "|" from a child anchor), a
// picture label, or a piece of text of at most n_char bytes.
//
// Reads outside the planes give 0 and writes there are dropped, so a store
// smaller than its settings claim costs slots, never memory safety.

#include "convert/sheet/cell_store.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace convert::powerpoint {

inline constexpr std::uint8_t kMarker = 0xFF;
inline constexpr std::uint8_t kPageEntry = 0xF1;
inline constexpr std::uint8_t kSlide = 0xF2;
inline constexpr std::uint8_t kEndOfDocument = 0xF3;
inline constexpr std::uint8_t kRevision = 0xF4;
inline constexpr std::uint8_t kNotes = 0xF5;
inline constexpr std::uint8_t kSlideNumber = 0xFA;
inline constexpr char kClientAnchor = '\\';
inline constexpr char kChildAnchor = '|';

// Fields of a marker slot, by plane.
inline constexpr int kDrawingPlane = 2;
inline constexpr int kPagePlane = 3;
inline constexpr int kRevisionPlane = 4;
inline constexpr int kNumberLowPlane = 5;
inline constexpr int kNumberHighPlane = 6;

// A box on the character canvas, as an anchor slot carries it.
struct Box {
    int left = 0, top = 0, right = 0, bottom = 0, style = 0;
};

class SlotBuffer {
public:
    // Slots of the store's planes: at most cells.n_tbl, each of at most
    // cells.n_char bytes of text and its NUL.
    explicit SlotBuffer(CellStore& cells);

    int count() const { return m_count; }
    int charsPerSlot() const { return m_chars; }
    bool full() const { return m_count >= m_capacity; }

    std::uint8_t at(int slot, int k) const;
    void set(int slot, int k, std::uint8_t value);
    // A new slot holding `bytes` (cut to the slot size) and its NUL;
    // false when the buffer is full.
    bool append(std::string_view bytes);
    void replaceLast(std::string_view bytes);
    // A marker slot of `kind` with its fields zero.
    bool appendMarker(std::uint8_t kind);
    // `text` in slots of n_char bytes, each piece after the first a
    // continuation of the one before.
    void appendText(std::string_view text);

    // The slot's bytes up to its NUL, at most n_char of them.
    std::string bytes(int slot) const;
    bool isMarker(int slot) const { return at(slot, 0) == kMarker; }
    bool isMarker(int slot, std::uint8_t kind) const { return isMarker(slot) && at(slot, 1) == kind; }
    bool isAnchor(int slot) const { return at(slot, 0) == kClientAnchor || at(slot, 0) == kChildAnchor; }
    bool isClientAnchor(int slot) const { return at(slot, 0) == kClientAnchor; }
    bool isChildAnchor(int slot) const { return at(slot, 0) == kChildAnchor; }
    // A text slot holding the full n_char bytes: the next slot goes on
    // with the same text.
    bool isFilled(int slot) const;
    Box anchorBox(int slot) const;

private:
    CellStore& m_cells;
    int m_planes = 0;
    int m_capacity = 0;
    int m_chars = 0;
    int m_count = 0;
};

// The anchor slot of `box` with the marker `kind` ('\\' or '|').
std::string anchorSlot(char kind, const Box& box);

}  // namespace convert::powerpoint

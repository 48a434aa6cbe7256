#pragma once
// Huffman code lengths for the deflate encoder, limited to a greatest
// length, and the canonical codes (RFC 1951, 3.2.2) they give.
//
// The tree is built over the symbols that occur, ties kept in the order
// the nodes came; a tree deeper than the limit is flattened by moving
// leaves from short lengths down one level until the lengths fit again
// (Kraft's sum exactly one), and the lengths are then handed out again,
// the longest to the leaves merged first (the rarest).

#include <cstdint>
#include <vector>

namespace codecs::archive {

// One length per histogram entry (0 for a symbol that does not occur).
// No symbol at all: the single length 1, for symbol 0 (deflate's form of
// an unused distance code). One symbol: it alone gets length 1.
std::vector<std::uint8_t> HuffmanLengths(const std::vector<std::uint32_t>& histogram, int limit);

// The canonical codes of a set of lengths, each stored bit-reversed so it
// can be written least significant bit first.
struct HuffmanEncodeTable {
    // Throws kErrNoLengths when no symbol has a length, kErrLengthOverLimit
    // for a length above `limit`, kErrOversubscribed when the lengths allow
    // fewer codes than they give.
    HuffmanEncodeTable(std::vector<std::uint8_t> lengths, int limit);

    std::vector<std::uint8_t> lengths;
    int maxLength;
    std::vector<std::uint16_t> codes;
};

}  // namespace codecs::archive

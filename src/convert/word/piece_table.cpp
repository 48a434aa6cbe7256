/*
 * Reads the piece table, which maps stretches of text to their file positions, from a series of
 * tagged blocks. ReadWordPieceTable steps over property blocks, needs a well-formed piece block
 * next, and returns no value when that check fails; an end mark on the first piece gives an empty
 * list instead.
 */
#include "convert/word/piece_table.h"

#include "convert/word/word_bytes.h"

namespace convert::word {

namespace {

constexpr unsigned kPropertyBlock = 1;
constexpr unsigned kPieceBlock = 2;
constexpr std::size_t kDescriptorBytes = 8;
constexpr std::size_t kEntryBytes = 4 + kDescriptorBytes;  // a position and a descriptor

}  // namespace

std::optional<std::vector<Piece>> ReadWordPieceTable(std::string_view in, std::size_t pos, std::size_t capacity) {
    std::size_t p = pos;
    while (byteAt(in, p) == kPropertyBlock && holds(in, p, 3)) p += 3 + u16At(in, p + 1);
    if (byteAt(in, p) != kPieceBlock || !holds(in, p, 5)) return std::nullopt;
    const std::uint32_t size = u32At(in, p + 1);
    // A table of n pieces takes 4 + 12 * n bytes, so a size of 28 means 2 pieces, whose
    // descriptors start 12 bytes after the first position.
    if (size < 4 + kEntryBytes || (size - 4) % kEntryBytes != 0 || !holds(in, p + 5, size)) return std::nullopt;
    const std::size_t positions = p + 5;
    if (u32At(in, positions) != 0) return std::nullopt;
    const std::size_t n = (size - 4) / kEntryBytes;
    const std::size_t descriptors = positions + 4 * (n + 1);
    std::vector<Piece> pieces;
    for (std::size_t k = 0; k < n && pieces.size() < capacity; ++k) {
        const std::size_t descriptor = descriptors + kDescriptorBytes * k;
        const std::uint32_t fc = u32At(in, descriptor + 2);
        if (fc == 0 || u16At(in, descriptor) == 0xFFFF) break;  // the table's end mark
        pieces.push_back({u32At(in, positions + 4 * k), u32At(in, positions + 4 * k + 4), fc});
    }
    return pieces;
}

}  // namespace convert::word

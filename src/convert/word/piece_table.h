#pragma once
// The piece table of a Word 97 document: where in the main stream each
// stretch of its text lies and whether it is stored in one byte or two
// per character. It is the last block of the Clx structure, after any
// property blocks (type 1); the table itself is block type 2, a size, the
// character positions CP[0..n] and n descriptors of 8 bytes whose bytes 2
// to 5 give the piece's file position: with bit 30 set, single-byte text
// at (value & ~bit 30) / 2, else UTF-16LE text at the value.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>
#include <vector>

namespace convert::word {

struct Piece {
    std::int64_t cpStart;  // the piece's first character position
    std::int64_t cpEnd;    // the position after its last character
    std::uint32_t fc;

    bool singleByte() const { return (fc & 0x40000000u) != 0; }
    // Its first byte's offset in the main stream.
    std::size_t streamOffset() const { return singleByte() ? (fc & ~0x40000000u) / 2 : fc; }
    std::size_t byteCount() const { return static_cast<std::size_t>(cpEnd - cpStart) * (singleByte() ? 1 : 2); }
};

// The pieces of the Clx at `pos` in the data, at most `capacity` of them;
// none when no piece table starts there (a block of another type, a size
// that is not 4 + 12 n or runs past the data, a first position other than
// 0). A descriptor of file position 0, or whose first two bytes are
// FF FF, ends the table. The pieces come as stored: the reader checks
// them against the text.
std::optional<std::vector<Piece>> ReadWordPieceTable(std::string_view in, std::size_t pos, std::size_t capacity);

}  // namespace convert::word

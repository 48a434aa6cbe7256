#pragma once
// The bit reader of the LZH decoder: bits taken most significant first,
// over one member's packed data (a byte range of the archive), so that a
// member can never read into the next one. The range is pulled from its
// ByteSource a few kilobytes at a time. Reading past the end gives -1 (or
// zero bits when peeking), and the decoder turns that into its code.

#include "codecs/archive/byte_source.h"

#include <cstdint>
#include <string>

namespace codecs::archive {

class LzhBitReader {
public:
    // The bytes [begin, end) of `source`, which must outlive the reader.
    LzhBitReader(ByteSource& source, std::uint64_t begin, std::uint64_t end);

    // The next bit, or -1 at the end of the data.
    int GetBit();
    // The next n bits (0 <= n <= 24) as a number, first bit highest; 0
    // for n = 0; -1 when fewer than n bits are left (they stay unread).
    int n_bit_get(int n);
    // The next n bits (0 <= n <= 24) without taking them; bits past the
    // end read as 0.
    std::uint32_t Peek(int n);
    // Takes n bits that Peek showed; false when fewer were left.
    bool Skip(int n);

private:
    // Brings the bit buffer up to at least n bits while bytes are left.
    void fill(int n);

    ByteSource& m_source;
    std::uint64_t m_next;  // the source offset of the next piece
    std::uint64_t m_end;
    std::string m_piece;
    std::size_t m_piecePos = 0;
    std::uint64_t m_bits = 0;  // the unread bits, the next one at bit m_bitCount - 1
    int m_bitCount = 0;
};

}  // namespace codecs::archive

/*
 * Unread bits sit right-aligned in a 64-bit buffer: fill appends whole bytes below them, Peek
 * copies out the top n, and Skip drops those by lowering the count and masking.
 */
#include "codecs/archive/lzh_bit_reader.h"

#include <algorithm>

namespace codecs::archive {
namespace {

// Large enough that refills cost little against the decoding.
constexpr std::uint64_t kPieceSize = 16384;

}  // namespace

LzhBitReader::LzhBitReader(ByteSource& source, std::uint64_t begin, std::uint64_t end)
    : m_source(source), m_next(begin), m_end(end) {}

void LzhBitReader::fill(int n) {
    // A byte is added only while fewer than n bits are held, so with n up to 24 the buffer stays
    // within 31 bits.
    while (m_bitCount < n) {
        if (m_piecePos == m_piece.size()) {
            if (m_next >= m_end) return;
            m_piece = m_source.read(m_next, std::min(kPieceSize, m_end - m_next));
            m_next += m_piece.size();
            m_piecePos = 0;
        }
        m_bits = m_bits << 8 | static_cast<unsigned char>(m_piece[m_piecePos++]);
        m_bitCount += 8;
    }
}

std::uint32_t LzhBitReader::Peek(int n) {
    fill(n);
    if (m_bitCount >= n) return static_cast<std::uint32_t>(m_bits >> (m_bitCount - n)) & ((1u << n) - 1);
    // Too few bits are left: 101 peeked with n = 5 gives 10100.
    return static_cast<std::uint32_t>(m_bits << (n - m_bitCount)) & ((1u << n) - 1);
}

bool LzhBitReader::Skip(int n) {
    fill(n);
    if (m_bitCount < n) return false;
    m_bitCount -= n;
    m_bits &= (std::uint64_t{1} << m_bitCount) - 1;
    return true;
}

int LzhBitReader::n_bit_get(int n) {
    const std::uint32_t value = Peek(n);
    return Skip(n) ? static_cast<int>(value) : -1;
}

int LzhBitReader::GetBit() { return n_bit_get(1); }

}  // namespace codecs::archive

/*
 * Gathers bit fields in a 64-bit holder and moves them to the byte string as they fill up; Flush()
 * must end the stream, or its last bits stay behind.
 */
#include "codecs/archive/zip_bit_writer.h"

#include "codecs/archive/zip_error.h"

namespace codecs::archive {

void ZipBitWriter::PutBits(std::uint32_t value, int count) {
    if (count > 32) throw ZipError{kErrBitsHigh};
    if (count < 0) throw ZipError{kErrBitsLow};
    if (count == 0) return;
    // The shift is done in 64 bits so that a count of 32 gives a full mask.
    const std::uint64_t mask = (std::uint64_t{1} << count) - 1;
    m_held |= (value & mask) << m_heldCount;
    m_heldCount += count;
    // Whole 32-bit words go out at once: fewer appends than byte by byte.
    if (m_heldCount >= 32) {
        const char word[4] = {static_cast<char>(m_held), static_cast<char>(m_held >> 8),
                              static_cast<char>(m_held >> 16), static_cast<char>(m_held >> 24)};
        m_bytes.append(word, 4);
        m_held >>= 32;
        m_heldCount -= 32;
    }
}

void ZipBitWriter::Flush() {
    // Five held bits give one byte and leave the count at -3, hence the reset below.
    for (; m_heldCount > 0; m_heldCount -= 8, m_held >>= 8) m_bytes += static_cast<char>(m_held);
    m_heldCount = 0;
    m_held = 0;
}

}  // namespace codecs::archive

#pragma once
// The JPEG encoder's output: a buffer of fixed size that takes
// entropy-coded bits most significant first (a full 0xFF byte is followed
// by a stuffed 0x00, as T.81 requires inside a scan) and byte-aligned
// marker bytes and words. Bits gather in a 64-bit word and go out 32 at a
// time, so a code and its extra bits cost one call; a word that holds no
// 0xFF byte, nearly every word of a photograph, is one store.
// Nothing is ever written past the buffer: a write into a full buffer
// throws JBufferError, so a picture that codes larger than the buffer
// fails as a whole.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>

namespace codecs::image {

class JOutBitStream {
public:
    // Throws JMemoryError {size, "JOutBitStream"} for a size below 1 or an
    // allocation that fails.
    explicit JOutBitStream(std::ptrdiff_t size);

    // Appends the low n bits of value (n up to 16; above that JBufferError
    // "SetBits:Max Bit Over").
    void SetBits(int value, int n);
    // Appends the n bits of `bits` (n up to 32, nothing above them set): a
    // Huffman code followed by its extra bits.
    void PutCode(std::uint32_t bits, int n) {
        m_pending = m_pending << n | bits;
        m_pendingBits += n;
        if (m_pendingBits >= 32) drainWord();
    }
    // Pads a partly filled byte with 1-bits and writes out every bit.
    void FlushBits();
    // After FlushBits, one byte or a big-endian word, not stuffed.
    void SetByte(int b);
    void SetWord(int w);
    // After FlushBits, n bytes as they are.
    void CopyByte(const void* source, std::size_t n);

    // The bytes written; bits not flushed yet are not among them.
    const unsigned char* data() const { return m_start.get(); }
    std::size_t length() const { return static_cast<std::size_t>(m_current - m_start.get()); }

private:
    void drainWord() {
        m_pendingBits -= 32;
        const auto word = static_cast<std::uint32_t>(m_pending >> m_pendingBits);
        const bool hasFullByte = ((~word - 0x01010101u) & word & 0x80808080u) != 0;
        if (hasFullByte || m_end - m_current < 4) return putStuffed(word);
        const std::uint32_t bigEndian = __builtin_bswap32(word);
        std::memcpy(m_current, &bigEndian, sizeof bigEndian);
        m_current += sizeof bigEndian;
    }
    void putStuffed(std::uint32_t word);
    void putEntropyByte(int b);  // followed by a stuffed 0x00 when it is 0xFF
    void drain();
    void putByte(int b, const char* what);

    std::unique_ptr<unsigned char[]> m_start;
    unsigned char* m_current = nullptr;
    unsigned char* m_end = nullptr;
    std::uint64_t m_pending = 0;  // bits not written yet, the last in the lowest bit
    int m_pendingBits = 0;        // below 32 between calls
};

}  // namespace codecs::image

#pragma once
// The JPEG encoder's output: a buffer of fixed size that takes
// entropy-coded bits most significant first (a full 0xFF byte is followed
// by a stuffed 0x00, as T.81 requires inside a scan) and byte-aligned
// marker bytes and words. Bits gather in a 64-bit word and go out a byte
// at a time once 32 are there, so a code and its extra bits cost one call.
// Nothing is ever written past the buffer: a write into a full buffer
// throws JBufferError, so a picture that codes larger than the buffer
// fails as a whole.

#include <cstddef>
#include <cstdint>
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
        if (m_pendingBits >= 32) drain();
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
    void drain();
    void putByte(int b, const char* what);

    std::unique_ptr<unsigned char[]> m_start;
    unsigned char* m_current = nullptr;
    unsigned char* m_end = nullptr;
    std::uint64_t m_pending = 0;  // bits not written yet, the last in the lowest bit
    int m_pendingBits = 0;        // below 32 between calls
};

}  // namespace codecs::image

#pragma once
// The JPEG encoder's output: a buffer of fixed size, zero-filled, that
// takes entropy-coded bits most significant first (a full 0xFF byte is
// followed by a stuffed 0x00, as T.81 requires inside a scan) and
// byte-aligned marker bytes and words. Nothing is ever written past the
// buffer: a write into a full buffer throws JBufferError, so a picture
// that codes larger than the buffer fails as a whole.

#include <cstddef>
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
    // Pads a partly filled byte with 1-bits.
    void FlushBits();
    // After FlushBits, one byte or a big-endian word, not stuffed.
    void SetByte(int b);
    void SetWord(int w);
    // After FlushBits, n bytes as they are.
    void CopyByte(const void* source, std::size_t n);

    const unsigned char* data() const { return m_start.get(); }
    std::size_t length() const { return static_cast<std::size_t>(m_current - m_start.get()); }

private:
    void PutBits(int value, int n);
    void PutBitsInByte(int value, int n);
    void PutBitsAcross(int value, int n);
    void advance();
    void requireRoom(const char* what) const;

    std::unique_ptr<unsigned char[]> m_start;
    unsigned char* m_current = nullptr;
    unsigned char* m_end = nullptr;
    int m_bitIndex = 7;  // the next free bit of *m_current, 7 (most significant) down to 0
    bool m_ok = true;    // false once m_current reached m_end
};

}  // namespace codecs::image

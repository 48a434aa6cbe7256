/*
 * Builds the encoder's output in one fixed buffer, from bits and from whole bytes. Codes gather in
 * m_pending, and each full 32-bit word that cannot be stored at once comes here to be split into
 * bytes. The aligned writers flush first, so their bytes land after all earlier bits.
 */
#include "codecs/image/jpeg_out_stream.h"

#include "codecs/image/jpeg_errors.h"

#include <cstring>
#include <new>

namespace codecs::image {

JOutBitStream::JOutBitStream(std::ptrdiff_t size) {
    if (size < 1) throw JMemoryError{size, "JOutBitStream"};
    m_start.reset(new (std::nothrow) unsigned char[static_cast<std::size_t>(size)]);
    if (!m_start) throw JMemoryError{size, "JOutBitStream"};
    m_current = m_start.get();
    m_end = m_current + size;
}

void JOutBitStream::putByte(int b, const char* what) {
    if (m_current == m_end) throw JBufferError{what};
    *m_current++ = static_cast<unsigned char>(b);
}

void JOutBitStream::putEntropyByte(int b) {
    putByte(b, "SetBits");
    if (b == 0xFF) putByte(0, "SetBits");
}

void JOutBitStream::putStuffed(std::uint32_t word) {
    for (int shift = 24; shift >= 0; shift -= 8) putEntropyByte(static_cast<int>(word >> shift) & 0xFF);
}

void JOutBitStream::drain() {
    while (m_pendingBits >= 8) {
        m_pendingBits -= 8;
        putEntropyByte(static_cast<int>(m_pending >> m_pendingBits) & 0xFF);
    }
}

void JOutBitStream::SetBits(int value, int n) {
    if (n == 0) return;
    if (n > 16) throw JBufferError{"SetBits:Max Bit Over"};
    // PutCode ors the value in, so the sign bits of a negative one must go: -3 in 3 bits becomes
    // 5.
    PutCode(static_cast<std::uint32_t>(value) & ((1u << n) - 1), n);
}

void JOutBitStream::FlushBits() {
    // With 13 bits pending, fill is 3 and two whole bytes result; with none left over it is 0 and
    // no padding is added.
    if (const int fill = (8 - m_pendingBits % 8) % 8) PutCode((1u << fill) - 1, fill);
    drain();
}

void JOutBitStream::SetByte(int b) {
    FlushBits();
    putByte(b, "SetByte");
}

void JOutBitStream::SetWord(int w) {
    FlushBits();
    putByte(w >> 8, "SetWord");
    putByte(w, "SetWord");
}

void JOutBitStream::CopyByte(const void* source, std::size_t n) {
    FlushBits();
    if (static_cast<std::size_t>(m_end - m_current) <= n) throw JBufferError{"CopyByte"};
    std::memcpy(m_current, source, n);
    m_current += n;
}

}  // namespace codecs::image

#include "codecs/image/jpeg_out_stream.h"

#include "codecs/image/jpeg_errors.h"

#include <cstring>
#include <new>

namespace codecs::image {

JOutBitStream::JOutBitStream(std::ptrdiff_t size) {
    if (size < 1) throw JMemoryError{size, "JOutBitStream"};
    m_start.reset(new (std::nothrow) unsigned char[static_cast<std::size_t>(size)]());
    if (!m_start) throw JMemoryError{size, "JOutBitStream"};
    m_current = m_start.get();
    m_end = m_current + size;
}

void JOutBitStream::advance() {
    if (++m_current == m_end) m_ok = false;
}

void JOutBitStream::requireRoom(const char* what) const {
    if (!m_ok) throw JBufferError{what};
}

void JOutBitStream::SetBits(int value, int n) {
    if (n == 0) return;
    if (n > 16) throw JBufferError{"SetBits:Max Bit Over"};
    if (n > 8) {
        PutBits(value >> 8, n - 8);
        n = 8;
    }
    PutBits(value, n);
}

void JOutBitStream::PutBits(int value, int n) {
    if (n <= m_bitIndex + 1)
        PutBitsInByte(value, n);
    else
        PutBitsAcross(value, n);
}

void JOutBitStream::PutBitsInByte(int value, int n) {
    requireRoom("SetBits");
    *m_current = static_cast<unsigned char>(*m_current | ((value & ((1 << n) - 1)) << (m_bitIndex + 1 - n)));
    m_bitIndex -= n;
    if (m_bitIndex >= 0) return;
    const bool stuff = *m_current == 0xFF;
    advance();
    m_bitIndex = 7;
    if (!stuff) return;
    requireRoom("SetBits");
    advance();  // the buffer is zero-filled: the stuffed 0x00 is there already
}

void JOutBitStream::PutBitsAcross(int value, int n) {
    const int leading = m_bitIndex + 1;
    PutBitsInByte(value >> (n - leading), leading);
    PutBitsInByte(value, n - leading);
}

void JOutBitStream::FlushBits() {
    if (m_bitIndex != 7) PutBitsInByte(0xFF, m_bitIndex + 1);
}

void JOutBitStream::SetByte(int b) {
    requireRoom("SetByte");
    FlushBits();
    requireRoom("SetByte");
    *m_current = static_cast<unsigned char>(b);
    advance();
}

void JOutBitStream::SetWord(int w) {
    requireRoom("SetWord");
    FlushBits();
    for (const int b : {w >> 8, w}) {
        requireRoom("SetWord");
        *m_current = static_cast<unsigned char>(b);
        advance();
    }
}

void JOutBitStream::CopyByte(const void* source, std::size_t n) {
    FlushBits();
    if (static_cast<std::size_t>(m_end - m_current) <= n) throw JBufferError{"CopyByte"};
    std::memcpy(m_current, source, n);
    m_current += n;
}

}  // namespace codecs::image

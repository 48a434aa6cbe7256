/*
 * Feeds the entropy decoder's bit window and the byte-aligned reads from one shared position,
 * m_pos. FillBits and Fill call refill when the window runs low; it latches m_stopped at a marker
 * or the end. Each throwing read calls alignToByte first, which clears that latch, so a marker can
 * be read and bit reading can resume after it.
 */
#include "codecs/image/jpeg_in_stream.h"

#include <cstring>

namespace codecs::image {

JInStream::JInStream(const unsigned char* data, std::size_t length)
    : m_begin(data), m_pos(data), m_end(data + length) {}

void JInStream::refill() {
    // Fast path: eight bytes with no 0xFF among them go in at once.
    while (m_bitCount <= 56) {
        if (takeWholeBytes(m_window, m_bitCount)) continue;
        if (m_pos >= m_end) {
            m_stopped = true;
            return;
        }
        unsigned byte = *m_pos;
        if (byte == 0xFF) {
            if (m_end - m_pos < 2 || m_pos[1] != 0x00) {
                m_stopped = true;  // a marker, or a lone 0xFF at the end
                return;
            }
            m_pos += 2;
        } else {
            ++m_pos;
        }
        // The new byte goes just below the bits held: with 16 held the shift is 40, with 56 it is
        // 0.
        m_window |= std::uint64_t{byte} << (56 - m_bitCount);
        m_bitCount += 8;
    }
}

void JInStream::alignToByte() {
    m_window = 0;
    m_bitCount = 0;
    m_stopped = false;
}

int JInStream::GetByte() {
    alignToByte();
    if (m_pos >= m_end) throw JBufferError{"GetByte"};
    return *m_pos++;
}

int JInStream::GetWord() {
    alignToByte();
    if (m_end - m_pos < 2) throw JBufferError{"GetWord"};
    const int v = (m_pos[0] << 8) | m_pos[1];
    m_pos += 2;
    return v;
}

void JInStream::CopyByte(unsigned char* dest, std::size_t n) {
    alignToByte();
    // Comparing the bytes left, not m_pos + n, keeps a huge n from overflowing the pointer.
    if (static_cast<std::size_t>(m_end - m_pos) < n) throw JBufferError{"CopyByte"};
    std::memcpy(dest, m_pos, n);
    m_pos += n;
}

void JInStream::SkipByte(std::size_t n) {
    alignToByte();
    if (static_cast<std::size_t>(m_end - m_pos) < n) throw JBufferError{"SkipByte"};
    m_pos += n;
}

const unsigned char* JInStream::GetPosition() const { return m_pos < m_end ? m_pos : nullptr; }

}  // namespace codecs::image

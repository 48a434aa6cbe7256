/*
 * Expands RLE8 and RLE4 streams into a zeroed block of rows. The decoder reads the codes and feeds
 * pixels, line ends and moves to a row buffer, which tracks the position and does the clipping.
 * Decoding ends at the end code, at the end of the stream or once the position is past the last
 * row.
 */
#include "codecs/image/bmp_rle.h"

#include <cstddef>

namespace codecs::image {
namespace {

class RleRows {
public:
    RleRows(int bits, std::int64_t width, std::int64_t height, std::int64_t stride)
        : m_bits(bits), m_width(width), m_height(height), m_stride(stride),
          m_rows(static_cast<std::size_t>(height * stride)) {}

    void put(unsigned value) {
        if (m_x < m_width && m_y < m_height) {
            const std::int64_t at = m_y * m_stride;
            if (m_bits == 8) {
                m_rows[static_cast<std::size_t>(at + m_x)] = static_cast<unsigned char>(value);
            } else {
                auto& byte = m_rows[static_cast<std::size_t>(at + m_x / 2)];
                // Two pixels share a byte, the even one in the high half, so the value is merged
                // in. The position never moves back, so each half is written at most once.
                byte = static_cast<unsigned char>(byte | ((m_x % 2 == 0) ? (value & 15) << 4 : value & 15));
            }
        }
        // The column advances even for a dropped pixel. A run that is too long does not wrap into
        // the next row; only a line end or a move changes the row.
        ++m_x;
    }
    void endLine() { m_x = 0, ++m_y; }
    void move(unsigned dx, unsigned dy) { m_x += dx, m_y += dy; }
    bool full() const { return m_y >= m_height; }
    std::vector<unsigned char> take() { return std::move(m_rows); }

private:
    int m_bits;
    std::int64_t m_width, m_height, m_stride;
    std::int64_t m_x = 0, m_y = 0;
    std::vector<unsigned char> m_rows;
};

// The nth pixel of a literal or run value: a byte at 8 bits, a nibble
// (high first) at 4 bits.
unsigned pixelOf(unsigned byte, int bits, unsigned n) {
    if (bits == 8) return byte;
    // A 4-bit run alternates its two halves: value 0x12 with count 3 gives 1, 2, 1.
    return n % 2 == 0 ? byte >> 4 : byte & 15;
}

}  // namespace

std::vector<unsigned char> decodeBmpRle(std::string_view stream, int bits, std::int64_t width,
                                        std::int64_t height, std::int64_t stride) {
    RleRows rows(bits, width, height, stride);
    const auto* p = reinterpret_cast<const unsigned char*>(stream.data());
    const std::size_t end = stream.size();
    std::size_t at = 0;
    while (at + 2 <= end && !rows.full()) {
        const unsigned count = p[at], value = p[at + 1];
        at += 2;
        if (count > 0) {
            for (unsigned n = 0; n < count; ++n) rows.put(pixelOf(value, bits, n));
        } else if (value == 0) {
            rows.endLine();
        } else if (value == 1) {
            break;
        } else if (value == 2) {
            if (at + 2 > end) break;
            rows.move(p[at], p[at + 1]);
            at += 2;
        } else {
            const std::size_t literalBytes = bits == 8 ? value : (value + 1) / 2;
            for (unsigned n = 0; n < value && at + (bits == 8 ? n : n / 2) < end; ++n)
                rows.put(pixelOf(p[at + (bits == 8 ? n : n / 2)], bits, n));
            // Five 4-bit literals take 3 bytes and one of padding. The position may pass the end
            // in a cut stream, which the loop condition then catches.
            at += literalBytes + (literalBytes % 2);
        }
    }
    return rows.take();
}

}  // namespace codecs::image

#include "codecs/image/lzw_decode.h"

#include "codecs/image/image_error.h"

#include <cstdint>
#include <memory>
#include <new>

namespace codecs::image {
namespace {

constexpr int kMaxCodeBits = 12;
constexpr int kTableSize = 1 << kMaxCodeBits;

// Codes least significant bit first (GIF).
class LowFirstBits {
public:
    explicit LowFirstBits(std::string_view data) : m_data(data) {}
    bool read(int width, unsigned& code) {
        refill();
        if (m_count < width) return false;
        code = static_cast<unsigned>(m_bits & ((1u << width) - 1));
        m_bits >>= width;
        m_count -= width;
        return true;
    }

private:
    void refill() {
        while (m_count <= 56 && m_at < m_data.size())
            m_bits |= std::uint64_t{static_cast<unsigned char>(m_data[m_at++])} << m_count, m_count += 8;
    }
    std::string_view m_data;
    std::size_t m_at = 0;
    std::uint64_t m_bits = 0;
    int m_count = 0;
};

// Codes most significant bit first (TIFF): the unread bits are the low
// m_count bits of m_bits, the oldest highest.
class HighFirstBits {
public:
    explicit HighFirstBits(std::string_view data) : m_data(data) {}
    bool read(int width, unsigned& code) {
        refill();
        if (m_count < width) return false;
        code = static_cast<unsigned>(m_bits >> (m_count - width)) & ((1u << width) - 1);
        m_count -= width;
        return true;
    }
    // Drops the rest of the current byte and one zero byte after it.
    void skipToNextStrip() {
        m_count -= m_count % 8;
        refill();
        if (m_count >= 8 && ((m_bits >> (m_count - 8)) & 0xFF) == 0) m_count -= 8;
    }

private:
    void refill() {
        while (m_count <= 56 && m_at < m_data.size())
            m_bits = m_bits << 8 | static_cast<unsigned char>(m_data[m_at++]), m_count += 8;
    }
    std::string_view m_data;
    std::size_t m_at = 0;
    std::uint64_t m_bits = 0;
    int m_count = 0;
};

// The string table: each entry is its prefix's code and its last byte,
// with its first byte and length, so that a string is written back to
// front in one walk.
struct StringTable {
    std::uint16_t prefix[kTableSize];
    std::uint8_t last[kTableSize];
    std::uint8_t first[kTableSize];
    std::uint16_t length[kTableSize];
};

struct Codes {
    unsigned clear, end, firstFree;
    int startWidth;
    unsigned early;  // the width grows this many codes before the table fills it
    bool nextStrip;  // the end code ends one strip and another may follow
};

class Decoder {
public:
    Decoder(const Codes& codes, std::size_t outMax) : m_codes(codes), m_out(outMax) {
        for (unsigned c = 0; c < codes.clear; ++c) {
            m_table->last[c] = m_table->first[c] = static_cast<std::uint8_t>(c);
            m_table->length[c] = 1;
        }
        reset();
    }

    template <class Bits>
    void run(Bits& in) {
        unsigned code = 0;
        while (m_written < m_out.size()) {
            while (m_width < kMaxCodeBits && m_next + m_codes.early >= (1u << m_width)) ++m_width;
            if (!in.read(m_width, code)) break;
            if (code == m_codes.clear) {
                reset();
            } else if (code == m_codes.end) {
                if (!m_codes.nextStrip) break;
                if constexpr (requires { in.skipToNextStrip(); }) in.skipToNextStrip();
                reset();
            } else if (!step(code)) {
                break;
            }
        }
        m_out.resize(m_written);
    }

    std::vector<unsigned char> take() { return std::move(m_out); }

private:
    void reset() {
        m_width = m_codes.startWidth;
        m_next = m_codes.firstFree;
        m_prev = -1;
    }

    // One data code; false for a code the table does not hold yet.
    bool step(unsigned code) {
        if (m_prev < 0) {
            if (code >= m_codes.clear) return false;  // a string needs a predecessor
        } else if (code > m_next || (code == m_next && m_next >= kTableSize)) {
            return false;
        } else if (m_next < kTableSize) {
            // The new entry is the previous string and the first byte of
            // this one, which for the code being defined is the previous
            // string's own first byte.
            const unsigned prev = static_cast<unsigned>(m_prev);
            const unsigned head = code == m_next ? m_table->first[prev] : m_table->first[code];
            m_table->prefix[m_next] = static_cast<std::uint16_t>(prev);
            m_table->last[m_next] = static_cast<std::uint8_t>(head);
            m_table->first[m_next] = m_table->first[prev];
            m_table->length[m_next] = static_cast<std::uint16_t>(m_table->length[prev] + 1);
            ++m_next;
        }
        write(code);
        m_prev = static_cast<int>(code);
        return true;
    }

    // The string of `code`, cut at the end of the output.
    void write(unsigned code) {
        const std::size_t length = m_table->length[code];
        const std::size_t room = m_out.size() - m_written;
        unsigned char* start = m_out.data() + m_written;
        std::size_t i = length;
        for (; i > room; --i) code = m_table->prefix[code];
        while (i > 0) {
            start[--i] = m_table->last[code];
            code = m_table->prefix[code];
        }
        m_written += length < room ? length : room;
    }

    Codes m_codes;
    std::unique_ptr<StringTable> m_table = std::make_unique<StringTable>();
    std::vector<unsigned char> m_out;
    std::size_t m_written = 0;
    int m_width = 0;
    unsigned m_next = 0;
    int m_prev = -1;
};

}  // namespace

LzwOutput LzwDecode(std::string_view data, std::size_t outMax, LzwMode mode, int minCodeBits) {
    LzwOutput result;
    if (mode == LzwMode::gif && (minCodeBits < 1 || minCodeBits > 8)) {
        result.error = kErrPictureData;
        return result;
    }
    try {
        if (mode == LzwMode::gif) {
            // A code size of 1 still needs the two codes above the literals.
            const unsigned clear = 1u << minCodeBits;
            Decoder decoder({clear, clear + 1, clear + 2, minCodeBits + 1, 0, false}, outMax);
            LowFirstBits bits(data);
            decoder.run(bits);
            result.bytes = decoder.take();
        } else {
            const unsigned early = mode == LzwMode::pdfLateChange ? 0 : 1;
            Decoder decoder({256, 257, 258, 9, early, mode == LzwMode::tiff}, outMax);
            HighFirstBits bits(data);
            decoder.run(bits);
            result.bytes = decoder.take();
        }
    } catch (const std::bad_alloc&) {
        result.error = kErrMemory;
    }
    return result;
}

}  // namespace codecs::image

#include "codecs/image/lzw_decode.h"

#include "codecs/image/image_error.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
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
        if (m_count < width) refill();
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
        if (m_count < width) refill();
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

// The string table. A code's string is the string of the code before it
// and the first byte of the string after that one, and in the output the
// two stand side by side: so each entry is a place in the output where
// its string was written, and its length, and writing a string is a copy
// from there (libtiff's and the fast GIF decoders' way; walking prefix
// chains a byte at a time cost a dependent load per byte).
struct StringTable {
    std::size_t at[kTableSize];
    std::uint16_t length[kTableSize];
};

// Spare output bytes: strings are copied 16 bytes at a time.
constexpr std::size_t kCopySlack = 16;

struct Codes {
    unsigned clear, end, firstFree;
    int startWidth;
    unsigned early;  // the width grows this many codes before the table fills it
    bool nextStrip;  // the end code ends one strip and another may follow
};

class Decoder {
public:
    Decoder(const Codes& codes, std::size_t outMax) : m_codes(codes), m_out(outMax + kCopySlack), m_outMax(outMax) {
        reset();
    }

    template <class Bits>
    void run(Bits& in) {
        unsigned code = 0;
        while (m_written < m_outMax) {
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
            // The previous string and the first byte of this one, which
            // follows it in the output.
            m_table->at[m_next] = m_prevAt;
            m_table->length[m_next] = static_cast<std::uint16_t>(m_prevLength + 1);
            ++m_next;
        }
        m_prevAt = m_written;
        write(code);
        m_prevLength = m_written - m_prevAt;
        m_prev = static_cast<int>(code);
        return true;
    }

    // The string of `code`, cut at the end of the output.
    void write(unsigned code) {
        unsigned char* out = m_out.data() + m_written;
        if (code < m_codes.clear) {
            *out = static_cast<unsigned char>(code);
            ++m_written;
            return;
        }
        const std::size_t at = m_table->at[code];
        const std::size_t length = m_table->length[code];
        const std::size_t n = std::min(length, m_outMax - m_written);
        const unsigned char* from = m_out.data() + at;
        // The code just defined ends with the byte about to be written
        // (its string is the previous one and that string's first byte).
        const bool selfEnding = at + length > m_written;
        copy(out, from, selfEnding ? std::min(n, length - 1) : n);
        if (selfEnding && n == length) out[length - 1] = *from;
        m_written += n;
    }

    // Copies `n` bytes of earlier output 16 at a time. The source string
    // ends at or before `out`, so the bytes of it that a load takes are
    // written already; the others go past `n`, into the spare bytes or
    // where the next string will go.
    static void copy(unsigned char* out, const unsigned char* from, std::size_t n) {
        for (std::size_t i = 0; i < n; i += 16) {
            unsigned char chunk[16];
            std::memcpy(chunk, from + i, 16);
            std::memcpy(out + i, chunk, 16);
        }
    }

    Codes m_codes;
    std::unique_ptr<StringTable> m_table = std::make_unique<StringTable>();
    std::vector<unsigned char> m_out;  // the output and kCopySlack spare bytes
    std::size_t m_outMax;
    std::size_t m_written = 0;
    std::size_t m_prevAt = 0, m_prevLength = 0;  // where the previous code's string went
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

#include "codecs/image/lzw_decode.h"

#include "codecs/image/image_error.h"

#include <algorithm>
#include <array>
#include <bit>
#include <climits>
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
    // Whole bytes up to 56 bits or more: from one big-endian word load
    // while eight bytes remain.
    void refill() {
        if (m_data.size() - m_at >= 8) {
            std::uint64_t word;
            std::memcpy(&word, m_data.data() + m_at, 8);
            if constexpr (std::endian::native == std::endian::little) word = __builtin_bswap64(word);
            const int bytes = (63 - m_count) / 8;
            m_bits = m_bits << (8 * bytes) | word >> (64 - 8 * bytes);
            m_count += 8 * bytes;
            m_at += static_cast<std::size_t>(bytes);
            return;
        }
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
// two stand side by side: so each entry is where in the output its string
// was written, and its length, and writing a string is a copy from there
// (walking prefix chains a byte at a time cost a dependent load per
// byte). A literal's entry points into kLiterals, so every code is the
// same copy, with no branch on its kind.
struct StringEntry {
    const unsigned char* from;
    std::size_t length;
};
using StringTable = std::array<StringEntry, kTableSize>;

// Spare bytes behind a copy's source and target: strings are copied 16
// bytes at a time.
constexpr std::size_t kCopySlack = 16;

// Each byte value at its own index, and spare bytes behind.
constexpr std::array<unsigned char, 256 + kCopySlack> kLiterals = [] {
    std::array<unsigned char, 256 + kCopySlack> bytes{};
    for (unsigned i = 0; i < 256; ++i) bytes[i] = static_cast<unsigned char>(i);
    return bytes;
}();

struct Codes {
    unsigned clear, end, firstFree;
    int startWidth;
    unsigned early;  // the width grows this many codes before the table fills it
    bool nextStrip;  // the end code ends one strip and another may follow
};

class Decoder {
public:
    Decoder(const Codes& codes, std::size_t outMax) : m_codes(codes), m_out(outMax + kCopySlack), m_outMax(outMax) {
        for (unsigned c = 0; c < codes.clear; ++c) (*m_table)[c] = {&kLiterals[c], 1};
    }

    // The loop's state lives in a local, the bit reader too, with copies
    // of the members it reads: stores through the output pointer could
    // otherwise alias them and force them to memory at every byte.
    template <class Bits>
    void run(Bits& input) {
        Bits in = input;
        State s{m_codes, m_table.get(), m_out.data(), m_outMax};
        s.reset();
        unsigned code = 0;
        while (s.written < s.outMax) {
            if (s.next >= s.growAt) s.grow();
            if (!in.read(s.width, code)) break;
            if (code - s.codes.clear < 2) {  // clear or end
                if (code == s.codes.end && !s.codes.nextStrip) break;
                if constexpr (requires { in.skipToNextStrip(); }) {
                    if (code == s.codes.end) in.skipToNextStrip();
                }
                s.reset();
            } else if (!s.step(code)) {
                break;
            }
        }
        m_out.resize(s.written);
        input = in;
    }

    std::vector<unsigned char> take() { return std::move(m_out); }

private:
    struct State {
        const Codes codes;
        StringTable* const table;
        unsigned char* const out;
        const std::size_t outMax;
        std::size_t written = 0;
        int width = 0;
        unsigned next = 0;
        unsigned growAt = 0;  // the width grows when `next` reaches this
        bool hasPrev = false;
        std::size_t prevAt = 0, prevLength = 0;  // where the previous code's string went

        void reset() {
            width = codes.startWidth - 1;
            next = codes.firstFree;
            grow();
            hasPrev = false;
        }
        void grow() {
            for (++width; width < kMaxCodeBits && next + codes.early >= (1u << width);) ++width;
            growAt = width < kMaxCodeBits ? (1u << width) - codes.early : UINT_MAX;
        }

        // One data code; false for a code the table does not hold yet.
        bool step(unsigned code) {
            if (code > next) return false;
            const bool selfDefined = code == next;
            if (!hasPrev) {
                if (code >= codes.clear) return false;  // a string needs a predecessor
            } else if (next < kTableSize) {
                // The previous string and the first byte of this one, which
                // follows it in the output.
                (*table)[next++] = {out + prevAt, prevLength + 1};
            } else if (selfDefined) {
                return false;
            }
            prevAt = written;
            prevLength = write(code, selfDefined);
            written += prevLength;
            hasPrev = true;
            return true;
        }

        // Writes the string of `code`, cut at the end of the output; the
        // bytes written. A code defined by itself ends with the byte about
        // to be written (its string is the previous one and that string's
        // first byte).
        std::size_t write(unsigned code, bool selfDefined) {
            unsigned char* to = out + written;
            const unsigned char* from = (*table)[code].from;
            const std::size_t length = (*table)[code].length;
            const std::size_t n = std::min(length, outMax - written);
            copy(to, from, selfDefined ? std::min(n, length - 1) : n);
            if (selfDefined && n == length) to[length - 1] = *from;
            return n;
        }
    };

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

    const Codes m_codes;
    std::unique_ptr<StringTable> m_table = std::make_unique<StringTable>();
    std::vector<unsigned char> m_out;  // the output and kCopySlack spare bytes
    const std::size_t m_outMax;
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

#include "codecs/archive/inflate.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <span>

#include "codecs/archive/zip_error.h"

// Why this is fast: the bit buffer is refilled with one unaligned 64-bit
// load while eight input bytes remain, which leaves at least 56 bits, more
// than one literal/length code, its extra bits, a distance code and its
// extra bits need (15 + 5 + 15 + 13 = 48): so each symbol costs one refill
// test. A table entry gives the symbol's meaning, its code length and, for
// a length or distance, the count of its extra bits at once, so a code and
// its extra bits go in one shift. Matches are copied 8 or 16 bytes at a
// time; the output keeps kSlack spare bytes past its limit so those copies
// may overshoot. Decoding into a sink, the buffer holds one piece: when it
// fills, what is new in it goes out and the last 32 KiB, the window, move
// down to the buffer's start, so positions and the limit are counted from
// the buffer's start and m_base holds the bytes moved out before it. Near
// the end of the input the refill goes a byte at a time and counts the
// zero bits it feeds past the end; using any of them is a truncated stream.

namespace codecs::archive {
namespace {

using Entry = std::uint32_t;

// An entry: bits 0-7 the bits it consumes, its code and the extra bits of
// a length or distance together, so that one shift drops both; bits 8-11
// the code's own length, below which the extra bits start (for a subtable
// pointer: the subtable's index bits); bits 12-15 the kind; bits 16-31 the
// value (a literal, a base, a subtable's offset, or an error's index).
constexpr Entry kLiteral = 0x8000;
constexpr Entry kException = 0x4000;  // a subtable pointer, the end of the block or an error
constexpr Entry kSubtable = 0x2000;
constexpr Entry kEndOfBlock = 0x1000;
// The errors, by the index an error entry holds.
constexpr std::array<const char*, 3> kEntryErrors = {kErrNoCode, kErrLengthSymbol, kErrDistanceCode};
constexpr Entry kNoCode = kException;  // bits that no code has
constexpr Entry kBadLength = kException | 1u << 16;  // a length symbol the format does not define
constexpr Entry kBadDistance = kException | 2u << 16;  // a distance symbol the format does not define

constexpr Entry entry(unsigned value, Entry kind, unsigned extra) { return value << 16 | kind | extra; }
constexpr unsigned valueOf(Entry e) { return e >> 16; }
// The low byte holds at most 28, so its low six bits are enough: a shift
// by the entry itself then drops them (x86 shifts mask the count so).
constexpr unsigned consumed(Entry e) { return e & 63; }
constexpr unsigned ownLength(Entry e) { return (e >> 8) & 15; }
// The entry of a code of `length` bits with the meaning `m`.
constexpr Entry withLength(Entry m, unsigned length) { return m + (length << 8) + length; }
[[noreturn]] void throwEntryError(Entry e) { throw ZipError{kEntryErrors[valueOf(e)]}; }
constexpr std::uint64_t lowBits(unsigned n) { return (std::uint64_t{1} << n) - 1; }
// The low bits of `x`, as many as the low byte of `count` says (at most
// 63), which is all that BMI2's bzhi reads of its count. GCC builds the
// mask from a shift, a not and an and instead, so the BMI2 build names
// bzhi itself: 3-5 % of the time of text and programs.
template <bool bmi2>
std::uint64_t lowBitsOf(std::uint64_t x, unsigned count) {
#if defined(__x86_64__)
    if constexpr (bmi2) {
        asm("bzhi %q1, %0, %0" : "+r"(x) : "r"(count));
        return x;
    }
#endif
    return x & lowBits(count & 0xFF);
}

constexpr unsigned kMaxCodeLength = 15;
constexpr unsigned kLitLenBits = 11;
constexpr unsigned kDistanceBits = 8;
constexpr unsigned kPrecodeBits = 7;
constexpr unsigned kLitLenSymbols = 288;
constexpr unsigned kDistanceSymbols = 32;
constexpr unsigned kMaxMatch = 258;
// Spare output past the limit: a match copy overshoots by up to 15 bytes.
constexpr std::size_t kSlack = kMaxMatch + 16;
constexpr std::size_t kMaxRatio = kInflateMaxRatio;
constexpr std::size_t kMaxInput = SIZE_MAX / kMaxRatio - 4096;
// The farthest a match reaches back.
constexpr std::size_t kWindow = 32768;
// A claimed size within deflate's ratio and up to this is taken at its
// word and allocated at once; a greater one only as the output comes.
constexpr std::size_t kTrustedClaim = 8u << 20;
// Table sizes: the primary table and, at most, one subtable per symbol.
constexpr std::size_t kLitLenTableSize = (1u << kLitLenBits) + 286 * (1u << (kMaxCodeLength - kLitLenBits));
constexpr std::size_t kDistanceTableSize = (1u << kDistanceBits) + 30 * (1u << (kMaxCodeLength - kDistanceBits));

constexpr std::array<std::uint16_t, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                                       31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<std::uint8_t, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                                       2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
constexpr std::array<std::uint16_t, 30> kDistanceBase = {1,    2,    3,    4,    5,    7,     9,     13,    17,  25,
                                                         33,   49,   65,   97,   129,  193,   257,   385,   513, 769,
                                                         1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<std::uint8_t, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2,  3,  3,  4,  4,  5,  5,  6,
                                                         6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which a dynamic block sends the code-length code's lengths.
constexpr std::array<std::uint8_t, 19> kPrecodeOrder = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// The table entry of each symbol, less its code length.
constexpr Entry litLenMeaning(unsigned symbol) {
    if (symbol < 256) return entry(symbol, kLiteral, 0);
    if (symbol == 256) return kException | kEndOfBlock;
    if (symbol >= 286) return kBadLength;
    return entry(kLengthBase[symbol - 257], 0, kLengthExtra[symbol - 257]);
}
constexpr Entry distanceMeaning(unsigned symbol) {
    if (symbol >= 30) return kBadDistance;
    return entry(kDistanceBase[symbol], 0, kDistanceExtra[symbol]);
}
constexpr Entry precodeMeaning(unsigned symbol) { return entry(symbol, 0, 0); }

// The meanings of a code's symbols, looked up while its table is built.
template <unsigned count>
constexpr std::array<Entry, count> meaningsOf(Entry (*meaning)(unsigned)) {
    std::array<Entry, count> meanings{};
    for (unsigned s = 0; s < count; ++s) meanings[s] = meaning(s);
    return meanings;
}
constexpr auto kLitLenMeanings = meaningsOf<kLitLenSymbols>(litLenMeaning);
constexpr auto kDistanceMeanings = meaningsOf<kDistanceSymbols>(distanceMeaning);
constexpr auto kPrecodeMeanings = meaningsOf<19>(precodeMeaning);

// The low `length` bits of `code` (at most 15) in reverse order.
unsigned reverseBits(unsigned code, unsigned length) {
    code = (code & 0x5555) << 1 | ((code >> 1) & 0x5555);
    code = (code & 0x3333) << 2 | ((code >> 2) & 0x3333);
    code = (code & 0x0F0F) << 4 | ((code >> 4) & 0x0F0F);
    code = (code & 0x00FF) << 8 | ((code >> 8) & 0x00FF);
    return code >> (16 - length);
}

// Each number of kLitLenBits bits reversed: a code of fewer bits, shifted
// up to that width first, comes out reversed in its own width.
constexpr auto kReversed = [] {
    std::array<std::uint16_t, 1u << kLitLenBits> reversed{};
    for (unsigned code = 0; code < reversed.size(); ++code) {
        for (unsigned bit = 0; bit < kLitLenBits; ++bit) {
            reversed[code] |= ((code >> bit) & 1) << (kLitLenBits - 1 - bit);
        }
    }
    return reversed;
}();

// Builds the decode table of a canonical code (RFC 1951, 3.2.2) from the
// code lengths of its symbols. Codes are read least significant bit first,
// so each code is stored bit-reversed, repeated through the entries that
// its unused high bits leave open. A code longer than `primaryBits` goes to
// a subtable wide enough for the longest code. An incomplete code is
// accepted only as one code of one bit (the format's single distance code);
// its unused entries stay invalid.
void buildTable(const std::uint8_t* lengths, unsigned count, unsigned primaryBits, const Entry* meaning,
                Entry* table) {
    // The two halves of the symbols are counted apart, so that a run of
    // equal lengths makes two chains of increments in memory, not one.
    std::array<unsigned, kMaxCodeLength + 1> inFirstHalf{};
    std::array<unsigned, kMaxCodeLength + 1> inSecondHalf{};
    const unsigned half = count / 2;
    for (unsigned s = 0; s < half; ++s) {
        ++inFirstHalf[lengths[s]];
        ++inSecondHalf[lengths[half + s]];
    }
    if (count % 2 != 0) ++inSecondHalf[lengths[count - 1]];
    std::array<unsigned, kMaxCodeLength + 1> perLength;
    for (unsigned len = 0; len <= kMaxCodeLength; ++len) perLength[len] = inFirstHalf[len] + inSecondHalf[len];
    unsigned maxLength = 0;
    int left = 1;
    for (unsigned len = 1; len <= kMaxCodeLength; ++len) {
        left = 2 * left - static_cast<int>(perLength[len]);
        if (left < 0) throw ZipError{kErrOversubscribed};
        if (perLength[len] != 0) maxLength = len;
    }
    if (maxLength == 0) throw ZipError{kErrNoLengths};
    if (left > 0 && !(maxLength == 1 && perLength[1] == 1)) throw ZipError{kErrNoCode};

    // Symbols in code order, by length, then by symbol: a counting sort,
    // the unused symbols first, each half from its own place.
    std::array<unsigned, kMaxCodeLength + 1> nextInFirstHalf;
    std::array<unsigned, kMaxCodeLength + 1> nextInSecondHalf;
    for (unsigned len = 0, at = 0; len <= kMaxCodeLength; at += perLength[len++]) {
        nextInFirstHalf[len] = at;
        nextInSecondHalf[len] = at + inFirstHalf[len];
    }
    std::array<std::uint16_t, kLitLenSymbols> sorted;
    for (unsigned s = 0; s < half; ++s) {
        sorted[nextInFirstHalf[lengths[s]]++] = static_cast<std::uint16_t>(s);
        sorted[nextInSecondHalf[lengths[half + s]]++] = static_cast<std::uint16_t>(half + s);
    }
    if (count % 2 != 0) sorted[nextInSecondHalf[lengths[count - 1]]++] = static_cast<std::uint16_t>(count - 1);

    // The first level grows with the code length: at each length the
    // entries so far repeat once (a shorter code's entry stands at every
    // index its bits end), then the codes of that length go in.
    const unsigned subBits = maxLength > primaryBits ? maxLength - primaryBits : 0;
    const unsigned primarySize = 1u << primaryBits;
    table[0] = table[1] = kNoCode;
    std::size_t subtableEnd = primarySize;
    unsigned openPrefix = ~0u;
    std::size_t openSubtable = 0;
    unsigned canonical = 0;  // the next code, most significant bit first
    const std::uint16_t* symbol = sorted.data() + perLength[0];
    for (unsigned len = 1; len <= std::max(maxLength, primaryBits); ++len, canonical <<= 1) {
        if (len <= primaryBits) {
            if (len > 1) std::copy_n(table, 1u << (len - 1), table + (1u << (len - 1)));
            for (unsigned n = perLength[len]; n > 0; --n, ++canonical) {
                table[kReversed[canonical << (kLitLenBits - len)]] = withLength(meaning[*symbol++], len);
            }
            continue;
        }
        for (unsigned n = perLength[len]; n > 0; --n, ++canonical) {
            const unsigned code = reverseBits(canonical, len);
            const unsigned prefix = code & (primarySize - 1);
            if (prefix != openPrefix) {
                openPrefix = prefix;
                openSubtable = subtableEnd;
                subtableEnd += std::size_t{1} << subBits;
                std::fill_n(table + openSubtable, std::size_t{1} << subBits, kNoCode);
                table[prefix] = static_cast<Entry>(openSubtable) << 16 | kException | kSubtable | subBits << 8 |
                                primaryBits;
            }
            const unsigned subLength = len - primaryBits;
            const Entry e = withLength(meaning[*symbol++], subLength);
            for (unsigned i = code >> primaryBits; i < (1u << subBits); i += 1u << subLength) {
                table[openSubtable + i] = e;
            }
        }
    }
}

class Inflater {
public:
    Inflater(std::span<const std::string_view> stream, std::uint64_t limit, const InflateSink* sink)
        : m_pieces(stream),
          m_limit(static_cast<std::size_t>(std::min<std::uint64_t>(limit, SIZE_MAX - kSlack))),
          m_sink(sink) {
        nextPiece();
        std::size_t size = 0;
        for (std::string_view piece : stream) size += piece.size();
        if (sink) {
            // A match that starts below the room's end may run past it.
            m_out.resize(std::min(m_limit, kInflatePiece - kMaxMatch) + kSlack);
            return;
        }
        // A limit within deflate's greatest ratio (1032 to 1) and small
        // enough is taken as the size expected; any other as no size known,
        // where the output starts at a typical ratio and grows.
        const std::size_t most = size < kMaxInput ? size * kMaxRatio + 4096 : SIZE_MAX;
        const bool trusted = m_limit <= most && m_limit <= kTrustedClaim;
        m_out.resize((trusted ? m_limit : std::min(m_limit, size * 4 + 4096)) + kSlack);
    }

    // Decodes into the sink; the bytes handed out.
    std::uint64_t runToSink(bool* complete) {
        decodeAll(complete);
        emit();
        return m_base + m_emitted;
    }

    std::string run(bool* complete) {
        decodeAll(complete);
        m_out.resize(std::min(m_pos, m_limit));
        return std::move(m_out);
    }

private:
    void decodeAll(bool* complete) {
        bool ended = false;
        while (!ended && m_pos < m_limit) {
            refill();
            const bool last = take(1) != 0;
            bool blockEnded = false;
            switch (take(2)) {
                case 0: blockEnded = storedBlock(); break;
                case 1: blockEnded = fixedBlock(); break;
                case 2: blockEnded = dynamicBlock(); break;
                default: throw ZipError{kErrBlockType};
            }
            ended = last && blockEnded;
        }
        if (complete) *complete = ended && m_pos <= m_limit;
    }

    // Hands the bytes decoded since the last piece to the sink.
    void emit() {
        const std::size_t end = std::min(m_pos, m_limit);
        if (end > m_emitted) (*m_sink)(std::string_view(m_out.data() + m_emitted, end - m_emitted));
        m_emitted = end;
    }

    // Sends the piece out and moves the window down to the buffer's start.
    void slide() {
        emit();
        if (m_pos <= kWindow) return;
        const std::size_t shift = m_pos - kWindow;
        std::memmove(m_out.data(), m_out.data() + shift, kWindow);
        m_base += shift;
        m_pos -= shift;
        m_limit -= shift;
        m_emitted -= shift;
    }

    // At least 56 bits in the buffer (zero bits past the end of the input).
    void refill() {
        if (m_inEnd - m_in >= 8) {
            std::uint64_t word;
            std::memcpy(&word, m_in, 8);
            m_bits |= word << m_bitCount;
            m_in += (63 - m_bitCount) >> 3;
            m_bitCount |= 56;
            return;
        }
        if (m_bitCount < m_phantomBits) throw ZipError{kErrTruncated};
        while (m_bitCount <= 56) {
            if (m_in == m_inEnd) nextPiece();
            if (m_in < m_inEnd) {
                m_bits |= std::uint64_t{*m_in++} << m_bitCount;
            } else {
                m_phantomBits += 8;
            }
            m_bitCount += 8;
        }
    }
    // Moves the input on to the next piece that holds any bytes, if there is one.
    void nextPiece() {
        while (m_in == m_inEnd && m_nextPiece < m_pieces.size()) {
            const std::string_view piece = m_pieces[m_nextPiece++];
            m_in = reinterpret_cast<const unsigned char*>(piece.data());
            m_inEnd = m_in + piece.size();
        }
    }
    // Copies `count` bytes of the input to `to` (none when `to` is null),
    // across pieces.
    void copyInput(char* to, std::size_t count) {
        while (count > 0) {
            nextPiece();
            if (m_in == m_inEnd) throw ZipError{kErrTruncated};
            const std::size_t n = std::min<std::size_t>(count, static_cast<std::size_t>(m_inEnd - m_in));
            if (to) {
                std::memcpy(to, m_in, n);
                to += n;
            }
            m_in += n;
            count -= n;
        }
    }
    unsigned peek(unsigned n) const { return static_cast<unsigned>(m_bits & ((std::uint64_t{1} << n) - 1)); }
    void drop(unsigned n) {
        m_bits >>= n;
        m_bitCount -= n;
    }
    unsigned take(unsigned n) {
        const unsigned v = peek(n);
        drop(n);
        return v;
    }
    // After the last bits of a block: none of them may lie past the input.
    void checkInput() const {
        if (m_bitCount < m_phantomBits) throw ZipError{kErrTruncated};
    }

    // Room for one more match past m_pos; the output grows up to its limit.
    void ensureRoom() {
        if (m_out.size() - m_pos >= kSlack) return;
        if (m_sink) {
            slide();
            return;
        }
        const std::size_t grown = m_out.size() < m_limit / 2 ? m_out.size() * 2 : m_limit + kSlack;
        m_out.resize(std::max(grown, m_pos + kSlack));
    }

    // Each block reader: true when the block ended, false when the limit
    // stopped it.
    bool storedBlock() {
        drop(m_bitCount & 7);
        checkInput();
        const unsigned length = take(16);
        const unsigned complement = take(16);
        if ((length & 0xFF) != (~complement & 0xFF)) throw ZipError{kErrStoredLow};
        if ((length >> 8) != ((~complement >> 8) & 0xFF)) throw ZipError{kErrStoredHigh};
        // The whole bytes the bit buffer read ahead come first, then the
        // input's; the bytes past the limit are passed over.
        checkInput();
        const std::size_t count = std::min<std::size_t>(length, m_limit - m_pos);
        if (m_sink && m_out.size() - m_pos < count + kSlack) slide();
        if (m_out.size() - m_pos < count + kSlack) m_out.resize(m_pos + count + kSlack);
        char* out = m_out.data() + m_pos;
        std::size_t left = length;
        for (; left > 0 && m_bitCount >= m_phantomBits + 8; --left) {
            const char byte = static_cast<char>(take(8));
            if (left > length - count) *out++ = byte;
        }
        if (left > 0) {
            m_bits = 0;
            m_bitCount = 0;
            const std::size_t kept = left > length - count ? left - (length - count) : 0;
            copyInput(out, kept);
            copyInput(nullptr, left - kept);
        }
        m_pos += count;
        return count == length;
    }

    // The fixed code's tables are built at the first fixed block and kept
    // until a dynamic block builds its own over them.
    bool fixedBlock() {
        if (!m_fixedTables) buildFixedTables();
        return huffmanBlock();
    }
    void buildFixedTables() {
        std::array<std::uint8_t, kLitLenSymbols + kDistanceSymbols> lengths{};
        std::fill_n(lengths.begin(), 144, 8);
        std::fill_n(lengths.begin() + 144, 112, 9);
        std::fill_n(lengths.begin() + 256, 24, 7);
        std::fill_n(lengths.begin() + 280, 8, 8);
        std::fill_n(lengths.begin() + kLitLenSymbols, kDistanceSymbols, 5);
        buildTable(lengths.data(), kLitLenSymbols, kLitLenBits, kLitLenMeanings.data(), m_litLen.data());
        buildTable(lengths.data() + kLitLenSymbols, kDistanceSymbols, kDistanceBits, kDistanceMeanings.data(),
                   m_distance.data());
        m_fixedTables = true;
    }

    bool dynamicBlock() {
        refill();
        const unsigned litLenCount = take(5) + 257;
        const unsigned distanceCount = take(5) + 1;
        const unsigned precodeCount = take(4) + 4;
        if (litLenCount > 286) throw ZipError{kErrLengthSymbol};
        if (distanceCount > 30) throw ZipError{kErrDistanceCode};
        std::array<std::uint8_t, 19> precodeLengths{};
        refill();  // 19 lengths of 3 bits: 57 bits, so refill after the first few
        for (unsigned i = 0; i < precodeCount; ++i) {
            if (i == 12) refill();
            precodeLengths[kPrecodeOrder[i]] = static_cast<std::uint8_t>(take(3));
        }
        std::array<Entry, 1u << kPrecodeBits> precode;
        buildTable(precodeLengths.data(), 19, kPrecodeBits, kPrecodeMeanings.data(), precode.data());

        std::array<std::uint8_t, kLitLenSymbols + kDistanceSymbols> lengths;
        readCodeLengths(precode.data(), lengths.data(), litLenCount + distanceCount);
        if (lengths[256] == 0) throw ZipError{kErrNoLengths};
        m_fixedTables = false;
        buildTable(lengths.data(), litLenCount, kLitLenBits, kLitLenMeanings.data(), m_litLen.data());
        buildDistanceTable(lengths.data() + litLenCount, distanceCount);
        return huffmanBlock();
    }

    // The literal/length and distance lengths, one run of `total` codes of
    // the precode, each written. The bit buffer stays in locals through
    // the loop: the lengths are bytes, whose stores could alias the
    // members and send them through memory at every code.
    void readCodeLengths(const Entry* precode, std::uint8_t* lengths, unsigned total) {
        std::uint64_t bits = m_bits;
        unsigned bitCount = m_bitCount;
        const auto take = [&](unsigned n) {
            const unsigned v = static_cast<unsigned>(bits & lowBits(n));
            bits >>= n;
            bitCount -= n;
            return v;
        };
        for (unsigned i = 0; i < total;) {
            m_bits = bits;
            m_bitCount = bitCount;
            refill();
            bits = m_bits;
            bitCount = m_bitCount;
            const Entry e = precode[bits & lowBits(kPrecodeBits)];
            if (e & kException) throw ZipError{kErrNoCode};
            take(consumed(e));
            const unsigned symbol = valueOf(e);
            if (symbol < 16) {
                lengths[i++] = static_cast<std::uint8_t>(symbol);
                continue;
            }
            std::uint8_t repeated = 0;
            unsigned times = 0;
            if (symbol == 16) {
                if (i == 0) throw ZipError{kErrRepeat};
                repeated = lengths[i - 1];
                times = 3 + take(2);
            } else if (symbol == 17) {
                times = 3 + take(3);
            } else {
                times = 11 + take(7);
            }
            if (times > total - i) throw ZipError{kErrRepeat};
            std::fill_n(lengths + i, times, repeated);
            i += times;
        }
        m_bits = bits;
        m_bitCount = bitCount;
    }

    // A block of literals alone may send no distance code at all.
    void buildDistanceTable(const std::uint8_t* lengths, unsigned count) {
        if (std::all_of(lengths, lengths + count, [](std::uint8_t len) { return len == 0; })) {
            std::fill_n(m_distance.begin(), 1u << kDistanceBits, kNoCode);
            return;
        }
        buildTable(lengths, count, kDistanceBits, kDistanceMeanings.data(), m_distance.data());
    }

    // The entry of the next code of `table`: a subtable pointer is followed,
    // its bits consumed; the entry's own bits are left for consume().
    static Entry lookup(const Entry* table, unsigned primaryBits, std::uint64_t& bits, unsigned& bitCount) {
        const Entry e = table[bits & lowBits(primaryBits)];
        if (!(e & kSubtable)) return e;
        bits >>= primaryBits;
        bitCount -= primaryBits;
        return table[valueOf(e) + (bits & lowBits(ownLength(e)))];
    }

    // The extra bits of entry `e` in `saved`, the bits as they were before
    // its code was dropped. A length or distance entry has no kind bits, so
    // its bits 8-13 are its code length, and its low byte the bits consumed.
    template <bool bmi2 = false>
    static unsigned extraOf(Entry e, std::uint64_t saved) {
        return static_cast<unsigned>(lowBitsOf<bmi2>(saved, e) >> ((e >> 8) & 63));
    }

    // Consumes the entry's code and extra bits; its value plus the extra bits.
    static unsigned consume(Entry e, std::uint64_t& bits, unsigned& bitCount) {
        const std::uint64_t saved = bits;
        bits >>= consumed(e);
        bitCount -= consumed(e);
        return valueOf(e) + extraOf(e, saved);
    }

    // A Huffman block: the fast loop while input and output room last, one
    // symbol at a time near their ends.
    bool huffmanBlock() {
        for (;;) {
            if (m_pos >= m_limit) return false;
            ensureRoom();
            if (m_bmi2 ? fastLoopBmi2() : fastLoopPlain()) return true;
            // The fast loop may have used the room up to its end.
            if (m_pos >= m_limit) return false;
            ensureRoom();
            refill();
            if (slowSymbol()) return true;
        }
    }

    // The hot loop (see the file's opening note). The state lives in
    // locals: stores through the output pointer could otherwise alias the
    // members and force them to memory at every byte. Runs while eight
    // input bytes remain and the output has room for a match below its
    // limit; true when the block ended.
    //
    // Each turn starts with at least 56 bits and the first-level entry of
    // the next code already loaded, and ends with a refill and the load of
    // the next entry, so that the load's latency overlaps the turn's other
    // work; after a match the load comes first, since a refill fills all 64
    // bits with input and a match takes at most 48 of them, so the next
    // 11 bits are already there. A code's bits are dropped before its kind
    // is tested. A turn takes one match, or up to three literals from the
    // first level (at most 11 bits each, so the last one's lookup still has
    // its bits); a literal past the limit lands in the spare bytes and is
    // cut off with the rest.
    //
    // Compiled twice: where the processor has BMI2, its shifts by a count
    // in any register and its masking of low bits (shrx, bzhi) shorten the
    // chain from one entry's load to the next, about 10% of the time.
#if defined(__x86_64__)
    [[gnu::target("bmi2")]] bool fastLoopBmi2() { return fastLoop<true>(); }
    static bool hasBmi2() { return __builtin_cpu_supports("bmi2"); }
#else
    bool fastLoopBmi2() { return fastLoop<false>(); }
    static bool hasBmi2() { return false; }
#endif
    bool fastLoopPlain() { return fastLoop<false>(); }
    template <bool bmi2>
    [[gnu::always_inline]] bool fastLoop() {
        if (m_inEnd - m_in < 8) return false;
        const unsigned char* in = m_in;
        const unsigned char* const inLast = m_inEnd - 8;
        std::uint64_t bits = m_bits;
        // Only the low six bits count: a whole entry is subtracted, its low
        // byte being the bits it consumes, and the high bits are left to
        // wrap (x86 shifts read the low six bits of their count alone).
        std::uint64_t bitCount = m_bitCount;
        char* const base = m_out.data();
        char* out = base + m_pos;
        char* const outEnd = base + std::min(m_limit, m_out.size() - kSlack);
        const Entry* const litLen = m_litLen.data();
        const Entry* const distances = m_distance.data();
        const auto refill = [&] {
            std::uint64_t word;
            std::memcpy(&word, in, 8);
            bits |= word << (bitCount & 63);
            in += 7 - ((bitCount >> 3) & 7);
            bitCount |= 56;
        };
        const auto drop = [&](Entry e) {
            bits >>= consumed(e);
            bitCount -= e;
        };
        refill();
        Entry e = litLen[bits & lowBits(kLitLenBits)];
        bool ended = false;
        while (out < outEnd && in <= inLast) {
            std::uint64_t saved = bits;
            drop(e);
            if (e & kLiteral) {
                *out++ = static_cast<char>(valueOf(e));
                e = litLen[bits & lowBits(kLitLenBits)];
                if (e & kLiteral) {
                    drop(e);
                    *out++ = static_cast<char>(valueOf(e));
                    e = litLen[bits & lowBits(kLitLenBits)];
                    if (e & kLiteral) {
                        drop(e);
                        *out++ = static_cast<char>(valueOf(e));
                        e = litLen[bits & lowBits(kLitLenBits)];
                    }
                }
                refill();
                continue;
            }
            // Marked unlikely, the subtables and the block's end leave the
            // way from a length to its match straight, with no jumps and
            // register moves between: 10 % of the time of text and programs.
            if (e & kException) [[unlikely]] {
                if (!(e & kSubtable)) {
                    if (!(e & kEndOfBlock)) throwEntryError(e);
                    ended = true;
                    break;
                }
                e = litLen[valueOf(e) + lowBitsOf<bmi2>(bits, ownLength(e))];
                saved = bits;
                drop(e);
                if (e & kLiteral) {
                    *out++ = static_cast<char>(valueOf(e));
                    refill();
                    e = litLen[bits & lowBits(kLitLenBits)];
                    continue;
                }
                if (e & kException) {
                    if (!(e & kEndOfBlock)) throwEntryError(e);
                    ended = true;
                    break;
                }
            }
            const unsigned length = valueOf(e) + extraOf<bmi2>(e, saved);
            Entry d = distances[bits & lowBits(kDistanceBits)];
            saved = bits;
            drop(d);
            if (d & kException) [[unlikely]] {
                if (!(d & kSubtable)) throwEntryError(d);
                d = distances[valueOf(d) + lowBitsOf<bmi2>(bits, ownLength(d))];
                saved = bits;
                drop(d);
                if (d & kException) throwEntryError(d);
            }
            const unsigned distance = valueOf(d) + extraOf<bmi2>(d, saved);
            // Once bytes have moved out before the buffer, the window
            // keeps 32 KiB below any position, as far as a match reaches.
            if (distance > static_cast<std::size_t>(out - base)) throw ZipError{kErrDistance};
            // A refill loads all 64 bits, and a match takes at most 48:
            // the next code's first 11 bits are here before the refill.
            e = litLen[bits & lowBits(kLitLenBits)];
            refill();
            copyMatch(out, length, distance);
            out += length;
        }
        m_in = in;
        m_bits = bits;
        m_bitCount = static_cast<unsigned>(bitCount & 63);
        m_pos = static_cast<std::size_t>(out - base);
        return ended;
    }

    // One symbol with the bit buffer refilled; true at the end of the block.
    bool slowSymbol() {
        const Entry e = lookup(m_litLen.data(), kLitLenBits, m_bits, m_bitCount);
        if (e & kException) {
            if (!(e & kEndOfBlock)) throwEntryError(e);
            drop(consumed(e));
            checkInput();
            return true;
        }
        const unsigned value = consume(e, m_bits, m_bitCount);
        char* out = m_out.data() + m_pos;
        if (e & kLiteral) {
            *out = static_cast<char>(value);
            ++m_pos;
            return false;
        }
        const Entry d = lookup(m_distance.data(), kDistanceBits, m_bits, m_bitCount);
        if (d & kException) throwEntryError(d);
        const unsigned distance = consume(d, m_bits, m_bitCount);
        if (distance > m_base + m_pos) throw ZipError{kErrDistance};
        copyMatch(out, value, distance);
        m_pos += value;
        return false;
    }

    // Copies a match a word at a time; the last words may overshoot into
    // the spare bytes. A source less than a word behind is copied a word per
    // `distance` bytes: each word's first `distance` bytes are right, and
    // the next word starts there.
    static void copyMatch(char* out, unsigned length, unsigned distance) {
        const char* from = out - distance;
        char* const end = out + length;
        // The first 32 bytes go unconditionally: most matches are no
        // longer, and a loop's exit would be mispredicted.
        if (distance >= 16) {
            std::memcpy(out, from, 16);
            std::memcpy(out + 16, from + 16, 16);
            for (out += 32, from += 32; out < end; out += 16, from += 16) std::memcpy(out, from, 16);
        } else if (distance >= 8) {
            for (int i = 0; i < 4; ++i, out += 8, from += 8) std::memcpy(out, from, 8);
            for (; out < end; out += 8, from += 8) std::memcpy(out, from, 8);
        } else if (distance == 1) {
            const std::uint64_t word = 0x0101010101010101u * static_cast<unsigned char>(*from);
            for (; out < end; out += 8) std::memcpy(out, &word, 8);
        } else {
            for (; out < end; out += distance, from += distance) {
                std::uint64_t word;
                std::memcpy(&word, from, 8);
                std::memcpy(out, &word, 8);
            }
        }
    }

    std::span<const std::string_view> m_pieces;  // the input, in order
    std::size_t m_nextPiece = 0;
    const unsigned char* m_in = nullptr;  // within the current piece
    const unsigned char* m_inEnd = nullptr;
    std::uint64_t m_bits = 0;
    unsigned m_bitCount = 0;
    unsigned m_phantomBits = 0;  // zero bits fed past the end of the input
    std::size_t m_limit;  // counted from the buffer's start
    const InflateSink* m_sink;  // null when the whole output stays in m_out
    const bool m_bmi2 = hasBmi2();
    std::string m_out;  // the output (or the window and one piece) and kSlack spare bytes
    std::size_t m_pos = 0;
    std::uint64_t m_base = 0;  // bytes moved out before the buffer's start
    std::size_t m_emitted = 0;  // the buffer's bytes already handed to the sink
    bool m_fixedTables = false;  // m_litLen and m_distance hold the fixed code's tables
    std::array<Entry, kLitLenTableSize> m_litLen;
    std::array<Entry, kDistanceTableSize> m_distance;
};

}  // namespace

std::string inflateBytes(std::string_view stream, std::uint64_t limit, bool* complete) {
    // The tables are 40 KiB: keep them off the stack.
    auto inflater = std::make_unique<Inflater>(std::span(&stream, 1), limit, nullptr);
    return inflater->run(complete);
}

std::uint64_t inflateTo(std::string_view stream, std::uint64_t limit, const InflateSink& sink, bool* complete) {
    auto inflater = std::make_unique<Inflater>(std::span(&stream, 1), limit, &sink);
    return inflater->runToSink(complete);
}

std::string inflatePieces(std::span<const std::string_view> stream, std::uint64_t limit, const InflateSink& sink) {
    try {
        auto inflater = std::make_unique<Inflater>(stream, limit, &sink);
        inflater->runToSink(nullptr);
    } catch (const ZipError& e) {
        return e.code;
    }
    return {};
}

Inflation inflateRaw(std::string_view stream, std::uint64_t limit) {
    Inflation result;
    try {
        result.bytes = inflateBytes(stream, limit, &result.complete);
    } catch (const ZipError& e) {
        result.error = e.code;
    }
    return result;
}

}  // namespace codecs::archive

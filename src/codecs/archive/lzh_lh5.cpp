/*
 * Decodes an -lh5- member: Lh5BlockDecoder keeps the tables of the current block and hands out
 * symbols, and DecodeLh5 turns these into bytes through a ring window and passes them to the
 * output. Constructing the decoder already reads a block header, so the bit reader must stand at
 * the start of the compressed data by then. MatchDistance reads from the same bit stream as
 * NextSymbol, so it must be called once after each match symbol and never after a literal. Bad
 * input leaves as a thrown ZipError.
 */
#include "codecs/archive/lzh_lh5.h"

#include "codecs/archive/lzh_error.h"

#include <array>

namespace codecs::archive {
namespace {

constexpr std::size_t kLengthCodeSize = 19;  // NT
constexpr int kLengthCodeCountBits = 5;      // TBIT
constexpr std::size_t kLiteralCodeSize = 510;  // NC
constexpr int kLiteralCountBits = 9;           // CBIT
constexpr std::size_t kPositionCodeSize = 15;  // NP as held
constexpr int kPositionCountBits = 4;          // PBIT
constexpr int kMinMatch = 3;
constexpr std::size_t kWindowSize = 16384;

}  // namespace

Lh5BlockDecoder::Lh5BlockDecoder(LzhBitReader& bits) : m_bits(bits) { ReadBlockHeader(); }

int Lh5BlockDecoder::bits(int n) {
    // A negative result is the reader's failure; turned into a throw here, it can never pass as a
    // count or a length.
    const int value = m_bits.n_bit_get(n);
    if (value < 0) throw ZipError{kErrSize};
    return value;
}

// The code-length code and the position code: lengths in 3 bits, from 7
// on continued in unary.
HuffmanDecodeMap Lh5BlockDecoder::ReadLengthCode(std::size_t size, int countBits, bool zeroRun) {
    const auto count = static_cast<std::size_t>(bits(countBits));
    if (count == 0) {
        const int symbol = bits(countBits);
        if (static_cast<std::size_t>(symbol) >= size) {
            throw ZipError{size == kLengthCodeSize ? kErrLzhLengthSymbol : kErrLzhTableSize};
        }
        return singleSymbolMap(symbol);
    }
    if (count > size) throw ZipError{kErrLzhTableSize};
    std::vector<std::uint8_t> lengths(size, 0);
    for (std::size_t i = 0; i < count;) {
        int length = bits(3);
        if (length == 7) {
            // Bits 111 then 1, 1, 0 give 7 + 2 = 9.
            while (bits(1) == 1) {
                if (++length > kLzhMaxCodeLength) throw ZipError{kErrLzhCodeLength};
            }
        }
        lengths[i++] = static_cast<std::uint8_t>(length);
        if (zeroRun && i == 3) {
            const auto zeros = static_cast<std::size_t>(bits(2));
            // The run may pass `count`, which just ends the loop, but not the table.
            if (i + zeros > size) throw ZipError{kErrLzhTableSize};
            i += zeros;  // those lengths stay 0
        }
    }
    return BuildDecodeMap(lengths);
}

std::vector<std::uint8_t> Lh5BlockDecoder::ReadLiteralLengths(const HuffmanDecodeMap& lengthCode, std::size_t count) {
    if (count > kLiteralCodeSize) throw ZipError{kErrLzhTableSize};
    std::vector<std::uint8_t> lengths(kLiteralCodeSize, 0);
    for (std::size_t i = 0; i < count;) {
        const int c = DecodeSymbol(m_bits, lengthCode);
        if (c > 2) {
            lengths[i++] = static_cast<std::uint8_t>(c - 2);
            continue;
        }
        // The longest run is 20 + 511 = 531, more than the whole table, hence the check before `i`
        // moves.
        const std::size_t zeros = c == 0 ? 1 : c == 1 ? 3 + bits(4) : 20 + bits(9);
        if (i + zeros > kLiteralCodeSize) throw ZipError{kErrLzhTableSize};
        i += zeros;
    }
    return lengths;
}

void Lh5BlockDecoder::ReadBlockHeader() {
    m_left = bits(16);
    // Needed only to read the literal lengths, but it is in the stream even when the literal table
    // is a single symbol, so it is read in any case.
    const HuffmanDecodeMap lengthCode = ReadLengthCode(kLengthCodeSize, kLengthCodeCountBits, true);
    const auto literalCount = static_cast<std::size_t>(bits(kLiteralCountBits));
    if (literalCount == 0) {
        const int symbol = bits(kLiteralCountBits);
        if (static_cast<std::size_t>(symbol) >= kLiteralCodeSize) throw ZipError{kErrLzhTableSize};
        m_literals = singleSymbolMap(symbol);
    } else {
        m_literals = BuildDecodeMap(ReadLiteralLengths(lengthCode, literalCount));
    }
    m_positions = ReadLengthCode(kPositionCodeSize, kPositionCountBits, false);
}

// A block may state 0 symbols; the loop then goes on to the next header, so the count is above 0
// when it is lowered.
int Lh5BlockDecoder::NextSymbol() {
    while (m_left == 0) ReadBlockHeader();
    --m_left;
    return DecodeSymbol(m_bits, m_literals);
}

int Lh5BlockDecoder::MatchDistance() {
    const int p = DecodeSymbol(m_bits, m_positions);
    // With p = 5 and extra bits of value 3 the offset is 16 + 3 = 19 and the distance 20. The
    // largest p, 14, reaches 8192 + 8191 + 1 = 16384, exactly the held window.
    const int offset = p == 0 ? 0 : (1 << (p - 1)) + bits(p - 1);
    return offset + 1;
}

// A stated size of 0 reads no symbol. The output is not flushed here, so the caller must do it to
// get the last piece and the final CRC.
void DecodeLh5(Lh5BlockDecoder& decoder, LzhOutput& output) {
    std::array<unsigned char, kWindowSize> window{};
    std::size_t pos = 0;
    while (!output.full()) {
        const int c = decoder.NextSymbol();
        if (c < 256) {
            window[pos] = static_cast<unsigned char>(c);
            pos = (pos + 1) % kWindowSize;
            output.Put(static_cast<unsigned char>(c));
            continue;
        }
        const int length = c - 256 + kMinMatch;
        // Adding the window size first keeps the unsigned difference from wrapping: pos 2 and
        // distance 5 give 16381.
        std::size_t from = (pos + kWindowSize - static_cast<std::size_t>(decoder.MatchDistance())) % kWindowSize;
        // Copied byte by byte because a match may overlap its own output: distance 1 repeats the
        // last byte `length` times.
        for (int k = 0; k < length; ++k) {
            const unsigned char byte = window[from];
            window[pos] = byte;
            pos = (pos + 1) % kWindowSize;
            from = (from + 1) % kWindowSize;
            if (output.Put(byte)) return;
        }
    }
}

}  // namespace codecs::archive

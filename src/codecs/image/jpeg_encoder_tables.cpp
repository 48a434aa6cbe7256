/*
 * Constant data for the encoder, computed by the compiler, so nothing here runs at start-up or
 * changes later. The quantisation pairs are plain literals, handed out by reference according to
 * the quality mode. The Huffman data flows one way: counts and symbols go through dhtSegment into
 * a DHT segment, and codesOf reads that segment back to derive the code and length of each symbol.
 * Since the encoder's codes come from the very bytes a decoder is given, the two cannot drift
 * apart when a count or symbol is edited.
 */
#include "codecs/image/jpeg_encoder_tables.h"

#include <cstddef>

namespace codecs::image {
namespace {

// Entry 8 · row + column, not zigzag order. No step may be 0, because ForwardQuantiser divides by
// the scaled steps.
constexpr QuantisationPair kHighCompression{{
    {16, 11, 11, 16, 20,  42,  51,  64,  11, 11, 14, 20, 26,  64,  64,  51,
     14, 13, 16, 26, 42,  64,  64,  51,  14, 16, 20, 30, 64,  86,  86,  64,
     16, 20, 32, 64, 64,  102, 102, 86,  20, 32, 64, 64, 86,  102, 128, 86,
     42, 64, 86, 86, 102, 128, 128, 102, 64, 86, 86, 86, 102, 102, 102, 86},
    {17,  18,  24,  47,  102, 102, 102, 102, 18,  21,  26,  64,  102, 102, 102, 102,
     24,  26,  51,  102, 102, 102, 102, 102, 47,  64,  102, 102, 102, 102, 102, 102,
     102, 102, 102, 102, 102, 102, 102, 102, 102, 102, 102, 102, 102, 102, 102, 102,
     102, 102, 102, 102, 102, 102, 102, 102, 102, 102, 102, 102, 102, 102, 102, 102},
}};

// The chrominance steps are those of mode 1 halved and rounded up: 17 gives 9, 102 gives 51.
constexpr QuantisationPair kStandard{{
    {6,  5,  5,  7,  8,  11, 16, 16, 5,  5,  7,  8,  11, 16, 16, 20, 5,  7,  8,  11, 14, 16,
     20, 20, 7,  8,  11, 15, 16, 16, 20, 26, 8,  11, 14, 16, 16, 20, 26, 30, 11, 15, 16, 16,
     20, 26, 30, 32, 16, 16, 20, 20, 26, 30, 32, 32, 16, 20, 20, 26, 30, 32, 32, 32},
    {9,  9,  12, 24, 51, 51, 51, 51, 9,  11, 13, 32, 51, 51, 51, 51, 12, 13, 26, 51, 51, 51,
     51, 51, 24, 32, 51, 51, 51, 51, 51, 51, 51, 51, 51, 51, 51, 51, 51, 51, 51, 51, 51, 51,
     51, 51, 51, 51, 51, 51, 51, 51, 51, 51, 51, 51, 51, 51, 51, 51, 51, 51, 51, 51},
}};

constexpr QuantisationPair kHighQuality{{
    {4,  2,  2,  3, 5,  5,  6,  8,  2,  2,  2,  3,  4,  5,  6,  8,  2,  2,  3,  3,  5,  7,
     9,  12, 3,  3, 3,  5,  7,  10, 12, 14, 5,  4,  5,  7,  10, 12, 14, 16, 5,  5,  7,  10,
     12, 14, 16, 16, 6, 6,  9,  12, 14, 16, 16, 16, 8,  8,  12, 14, 16, 16, 16, 16},
    {3,  4,  6,  12, 16, 20, 26, 16, 4,  6,  8,  14, 16, 26, 16, 16, 6,  8,  12, 16, 26, 16,
     16, 16, 12, 14, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 20, 16, 16, 16,
     16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16, 16},
}};

// A DHT segment: marker, length, class and identifier, the 16 counts of
// codes by length and the symbols in code order.
template <std::size_t N>
constexpr std::array<std::uint8_t, 5 + 16 + N> dhtSegment(std::uint8_t classAndId, const std::uint8_t (&counts)[16],
                                                         const std::uint8_t (&symbols)[N]) {
    // The length field counts itself, the class byte, the counts and the symbols, but not the
    // marker: 31 for 12 symbols, 181 for 162. Its high byte is fixed at 0, so N must stay at or
    // below 236.
    std::array<std::uint8_t, 5 + 16 + N> s{0xFF, 0xC4, 0, static_cast<std::uint8_t>(3 + 16 + N), classAndId};
    for (int i = 0; i < 16; ++i) s[5 + i] = counts[i];
    for (std::size_t i = 0; i < N; ++i) s[21 + i] = symbols[i];
    return s;
}

// The canonical codes of a segment (T.81 Annex C): codes of one length
// count up, and each longer length starts at twice the next free code.
template <std::size_t N>
constexpr HuffmanCodes codesOf(const std::array<std::uint8_t, N>& segment) {
    // Zeroed first, so a symbol missing from the segment keeps length 0, as 12 does in the DC
    // tables.
    HuffmanCodes t{};
    int code = 0;
    std::size_t symbol = 21;
    // The shift also runs for lengths without codes. For DC luminance, length 2 gives symbol 0 the
    // code 00; the next free code 1 doubles to 2, so length 3 runs from 010 to 110 for symbols 1
    // to 5, and length 4 starts at 7 · 2 = 1110.
    for (int length = 1; length <= 16; ++length, code <<= 1) {
        for (int i = 0; i < segment[4 + length]; ++i, ++code, ++symbol) {
            t.code[segment[symbol]] = static_cast<std::uint16_t>(code);
            t.length[segment[symbol]] = static_cast<std::uint8_t>(length);
        }
    }
    return t;
}

constexpr std::uint8_t kDcSymbols[12] = {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};

// Sixteen runs times ten sizes, plus 0x00 (end of block) and 0xF0 (sixteen zeros), make 162. The
// order is that of the codes, so moving an entry changes its code: 0x01 gets 00, and 0x00, fourth
// in line, gets 1010.
constexpr std::uint8_t kAcLuminanceSymbols[162] = {
    0x01, 0x02, 0x03, 0x00, 0x04, 0x11, 0x05, 0x12, 0x21, 0x31, 0x41, 0x06, 0x13, 0x51, 0x61, 0x07, 0x22, 0x71,
    0x14, 0x32, 0x81, 0x91, 0xa1, 0x08, 0x23, 0x42, 0xb1, 0xc1, 0x15, 0x52, 0xd1, 0xf0, 0x24, 0x33, 0x62, 0x72,
    0x82, 0x09, 0x0a, 0x16, 0x17, 0x18, 0x19, 0x1a, 0x25, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x34, 0x35, 0x36, 0x37,
    0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58, 0x59,
    0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a, 0x83,
    0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a, 0xa2, 0xa3,
    0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba, 0xc2, 0xc3,
    0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda, 0xe1, 0xe2,
    0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf1, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};

// Here 0x00 comes first, so an end of block costs two bits instead of luminance's four.
constexpr std::uint8_t kAcChrominanceSymbols[162] = {
    0x00, 0x01, 0x02, 0x03, 0x11, 0x04, 0x05, 0x21, 0x31, 0x06, 0x12, 0x41, 0x51, 0x07, 0x61, 0x71, 0x13, 0x22,
    0x32, 0x81, 0x08, 0x14, 0x42, 0x91, 0xa1, 0xb1, 0xc1, 0x09, 0x23, 0x33, 0x52, 0xf0, 0x15, 0x62, 0x72, 0xd1,
    0x0a, 0x16, 0x24, 0x34, 0xe1, 0x25, 0xf1, 0x17, 0x18, 0x19, 0x1a, 0x26, 0x27, 0x28, 0x29, 0x2a, 0x35, 0x36,
    0x37, 0x38, 0x39, 0x3a, 0x43, 0x44, 0x45, 0x46, 0x47, 0x48, 0x49, 0x4a, 0x53, 0x54, 0x55, 0x56, 0x57, 0x58,
    0x59, 0x5a, 0x63, 0x64, 0x65, 0x66, 0x67, 0x68, 0x69, 0x6a, 0x73, 0x74, 0x75, 0x76, 0x77, 0x78, 0x79, 0x7a,
    0x82, 0x83, 0x84, 0x85, 0x86, 0x87, 0x88, 0x89, 0x8a, 0x92, 0x93, 0x94, 0x95, 0x96, 0x97, 0x98, 0x99, 0x9a,
    0xa2, 0xa3, 0xa4, 0xa5, 0xa6, 0xa7, 0xa8, 0xa9, 0xaa, 0xb2, 0xb3, 0xb4, 0xb5, 0xb6, 0xb7, 0xb8, 0xb9, 0xba,
    0xc2, 0xc3, 0xc4, 0xc5, 0xc6, 0xc7, 0xc8, 0xc9, 0xca, 0xd2, 0xd3, 0xd4, 0xd5, 0xd6, 0xd7, 0xd8, 0xd9, 0xda,
    0xe2, 0xe3, 0xe4, 0xe5, 0xe6, 0xe7, 0xe8, 0xe9, 0xea, 0xf2, 0xf3, 0xf4, 0xf5, 0xf6, 0xf7, 0xf8, 0xf9, 0xfa};

// Entry i counts the codes of i + 1 bits. Each row must add up to the size of its symbol list: a
// smaller sum would leave the last symbols without a code, a larger one would make codesOf read
// past the segment.
constexpr std::uint8_t kDcLuminanceCounts[16] = {0, 1, 5, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0, 0, 0};
constexpr std::uint8_t kDcChrominanceCounts[16] = {0, 3, 1, 1, 1, 1, 1, 1, 1, 1, 1, 0, 0, 0, 0, 0};
constexpr std::uint8_t kAcLuminanceCounts[16] = {0, 2, 1, 3, 3, 2, 4, 3, 5, 5, 4, 4, 0, 0, 1, 0x7d};
constexpr std::uint8_t kAcChrominanceCounts[16] = {0, 2, 1, 2, 4, 4, 3, 4, 7, 5, 4, 4, 0, 1, 2, 0x77};

}  // namespace

// The reference is to a constant of static lifetime, so callers may keep it.
const QuantisationPair& quantisationTables(int qualityMode) {
    if (qualityMode == 1) return kHighCompression;
    if (qualityMode == 2) return kStandard;
    return kHighQuality;
}

// A constexpr variable has internal linkage by default; the extern declarations in the header are
// what make these visible to other sources.
constexpr std::array<std::uint8_t, kDcSegmentSize> kDhtDcLuminance = dhtSegment(0x00, kDcLuminanceCounts, kDcSymbols);
constexpr std::array<std::uint8_t, kDcSegmentSize> kDhtDcChrominance =
    dhtSegment(0x01, kDcChrominanceCounts, kDcSymbols);
constexpr std::array<std::uint8_t, kAcSegmentSize> kDhtAcLuminance =
    dhtSegment(0x10, kAcLuminanceCounts, kAcLuminanceSymbols);
constexpr std::array<std::uint8_t, kAcSegmentSize> kDhtAcChrominance =
    dhtSegment(0x11, kAcChrominanceCounts, kAcChrominanceSymbols);

// Must follow the segments, whose values the compiler needs here. The index equals the low half of
// the segment's identifier byte: 0 luminance, 1 chrominance.
constexpr std::array<HuffmanCodes, 2> kDcCodes{codesOf(kDhtDcLuminance), codesOf(kDhtDcChrominance)};
constexpr std::array<HuffmanCodes, 2> kAcCodes{codesOf(kDhtAcLuminance), codesOf(kDhtAcChrominance)};

}  // namespace codecs::image

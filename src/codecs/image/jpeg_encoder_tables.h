#pragma once
// The fixed tables of the JPEG encoder: the three pairs of quantisation
// tables of its quality modes (1 high compression, 2 standard, 3 high
// quality), and the example Huffman tables of T.81 Annex K (K.3 to K.6),
// kept whole as the DHT segments the file carries and, derived from them
// at compile time, as the code and length of every symbol.

#include <array>
#include <cstdint>

namespace codecs::image {

// One pair of quantisation tables in natural order (row = vertical
// frequency): [0] luminance, [1] chrominance.
using QuantisationPair = std::array<std::array<std::uint8_t, 64>, 2>;

// The pair of a quality mode; any mode other than 1 and 2 takes mode 3's.
const QuantisationPair& quantisationTables(int qualityMode);

// A Huffman table as the encoder uses it: code and length by symbol
// (a DC size category, or run << 4 | size for AC); length 0 for a symbol
// the table does not code.
struct HuffmanCodes {
    std::array<std::uint16_t, 256> code{};
    std::array<std::uint8_t, 256> length{};
};

// The four DHT segments, marker to last symbol: DC luminance (class and
// identifier 0x00), DC chrominance (0x01), AC luminance (0x10), AC
// chrominance (0x11).
inline constexpr int kDcSegmentSize = 2 + 2 + 1 + 16 + 12;
inline constexpr int kAcSegmentSize = 2 + 2 + 1 + 16 + 162;
extern const std::array<std::uint8_t, kDcSegmentSize> kDhtDcLuminance, kDhtDcChrominance;
extern const std::array<std::uint8_t, kAcSegmentSize> kDhtAcLuminance, kDhtAcChrominance;

// The codes of those segments: [0] luminance, [1] chrominance.
extern const std::array<HuffmanCodes, 2> kDcCodes, kAcCodes;

}  // namespace codecs::image

/*
 * Turns code lengths into a sorted list of left-aligned keys, each standing for a range of bit
 * patterns. DecodeSymbol peeks at the longest code's width, finds the range and takes only that
 * code's own bits; a maxLength of 0 marks a map from singleSymbolMap.
 */
#include "codecs/archive/lzh_huffman.h"

#include "codecs/archive/lzh_error.h"

#include <algorithm>
#include <array>

namespace codecs::archive {

HuffmanDecodeMap BuildDecodeMap(const std::vector<std::uint8_t>& lengths) {
    std::array<std::uint32_t, kLzhMaxCodeLength + 1> count{};
    int maxLength = 0;
    for (std::uint8_t l : lengths) {
        if (l > kLzhMaxCodeLength) throw ZipError{kErrLzhCodeLength};
        ++count[l];
        maxLength = std::max<int>(maxLength, l);
    }
    if (maxLength == 0) throw ZipError{kErrLzhNoCode};
    // The first key of each length; the keys of a length follow one
    // another by its weight, 2^(maxLength - length).
    std::array<std::uint64_t, kLzhMaxCodeLength + 2> start{};
    // Lengths 1, 2, 2 weigh 2, 1, 1: start[2] = 2 and start[3] = 4, which exactly fills the 2^2
    // keys.
    for (int l = 1; l <= maxLength; ++l) start[l + 1] = start[l] + (std::uint64_t{count[l]} << (maxLength - l));
    if (start[maxLength + 1] > (std::uint64_t{1} << maxLength)) throw ZipError{kErrLzhOversubscribed};

    HuffmanDecodeMap map;
    map.maxLength = maxLength;
    map.codes.reserve(lengths.size() - count[0]);
    for (std::size_t symbol = 0; symbol < lengths.size(); ++symbol) {
        const int l = lengths[symbol];
        if (l == 0) continue;
        map.codes.push_back({static_cast<std::uint32_t>(start[l]), static_cast<std::uint8_t>(l),
                             static_cast<std::uint16_t>(symbol)});
        start[l] += std::uint64_t{1} << (maxLength - l);
    }
    std::sort(map.codes.begin(), map.codes.end(),
              [](const HuffmanDecodeMap::Code& a, const HuffmanDecodeMap::Code& b) { return a.key < b.key; });
    return map;
}

HuffmanDecodeMap singleSymbolMap(int symbol) {
    HuffmanDecodeMap map;
    map.onlySymbol = symbol;
    return map;
}

int DecodeSymbol(LzhBitReader& bits, const HuffmanDecodeMap& map) {
    if (map.maxLength == 0) return map.onlySymbol;
    const std::uint32_t value = bits.Peek(map.maxLength);
    auto after = std::upper_bound(map.codes.begin(), map.codes.end(), value,
                                  [](std::uint32_t v, const HuffmanDecodeMap::Code& c) { return v < c.key; });
    if (after == map.codes.begin()) throw ZipError{kErrNoCode};
    const HuffmanDecodeMap::Code& code = *(after - 1);
    // Lengths 1 and 2 alone give keys 0 and 2; the bits 11 are 3, one past key 2's range of one,
    // so they match no code.
    if (value - code.key >= (std::uint32_t{1} << (map.maxLength - code.length))) throw ZipError{kErrNoCode};
    // Peek pads with zeros past the end, so a match may rest on missing bits; Skip detects that.
    if (!bits.Skip(code.length)) throw ZipError{kErrSize};
    return code.symbol;
}

}  // namespace codecs::archive

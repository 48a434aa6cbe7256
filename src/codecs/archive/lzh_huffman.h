#pragma once
// The Huffman tables of the -lh5- method: canonical codes built from one
// code length per symbol (the LHA format's code: shorter codes first, and
// within a length in symbol order), and the decoding of one symbol.
//
// A table is an ordered list of its codes, each left-aligned to the
// table's longest code (its key), so a symbol is found by a binary search
// for the greatest key not above the next bits. A table has at most 510
// entries and no lookup array indexed by bits, so building one costs
// little even for a stream of tiny blocks, each with tables of its own. A code space that is not full is allowed (LHA
// encoders make such tables); bits that fall into its gap are an error.
// A table sent as its one symbol decodes to it without reading a bit.

#include "codecs/archive/lzh_bit_reader.h"

#include <cstdint>
#include <vector>

namespace codecs::archive {

// The longest code the LHA format makes.
inline constexpr int kLzhMaxCodeLength = 16;

struct HuffmanDecodeMap {
    struct Code {
        std::uint32_t key;  // the code shifted left by maxLength - length
        std::uint8_t length;
        std::uint16_t symbol;
    };
    std::vector<Code> codes;  // by key
    int maxLength = 0;        // 0 for a table of one symbol and no bits
    int onlySymbol = 0;       // that symbol
};

// The map of the code lengths (0 for a symbol without code). Throws
// kErrLzhCodeLength for a length above 16, kErrLzhOversubscribed for more
// codes than the lengths allow and kErrLzhNoCode when no symbol has one.
HuffmanDecodeMap BuildDecodeMap(const std::vector<std::uint8_t>& lengths);

// A table of one symbol that is sent without codes.
HuffmanDecodeMap singleSymbolMap(int symbol);

// The next symbol: kErrSize when the data end inside its code, kErrNoCode
// for bits that match no code.
int DecodeSymbol(LzhBitReader& bits, const HuffmanDecodeMap& map);

}  // namespace codecs::archive

#pragma once
// One Huffman table of a JPEG file and the decoding of its symbols.
//
// The table is kept as the file defines it (code sizes, codes and symbol
// values in the order of the file, the codes generated canonically), plus
// the look-ups built from them: a 10-bit look-ahead that gives the
// length and value of every code up to 10 bits in one step, a second one
// that also decodes the extra bits behind the code where they fit in the
// 10 bits (measured on photographs: faster than 9 bits, and than 11, whose
// four 8 KB tables crowd the first-level cache), and
// the largest code of each length for the longer codes. Building refuses a table whose counts
// over-subscribe the code space, so every code is a unique prefix.

#include "codecs/image/jpeg_in_stream.h"

#include <array>
#include <cstdint>
#include <vector>

namespace codecs::image {

inline constexpr int kLookaheadBits = 10;
inline constexpr int kEndOfBlockRun = 64;
inline constexpr std::int32_t kSlowPath = 0xFF;

struct HuffmanTable {
    std::vector<int> sizes, codes, values;  // one entry per code, in file order
    int maxLength = 0;                      // the longest code; 0 for an empty table
    // Look-ahead by the next kLookaheadBits bits: length << 8 | value; 0
    // when the code is longer.
    std::array<std::uint16_t, 1 << kLookaheadBits> lookahead{};
    // Look-ahead of a symbol with its extra bits, where both fit in it:
    // value << 16 | run << 8 | bits used, the symbol read as an AC one (a DC
    // category is a run of 0); run kEndOfBlockRun for symbol 0 (an AC end
    // of block, a DC difference of 0); kSlowPath when the slow path must
    // decode, whose bits used exceed any window, so one comparison with
    // the bits at hand tells both cases apart.
    std::array<std::int32_t, 1 << kLookaheadBits> valueLookahead{};  // filled with kSlowPath where no entry
    // The AC look-ahead of up to two symbols with their extra bits: the
    // first as in valueLookahead (bits used, run, value in the low 32
    // bits) and the first's bits used << 41, then, where a second symbol
    // follows the first inside the look-ahead, its run (kEndOfBlockRun for
    // an end of block) << 32 | 1 << 40 | its value << 48, the bits used
    // counting both. An end of
    // block comes second only, so the pair never reaches into the next
    // block's DC code; the second half is zero where no second symbol
    // fits, so that decoding a "second" of run 0, value 0 and one symbol
    // less is harmless.
    std::array<std::uint64_t, 1 << kLookaheadBits> pairLookahead{};
    std::array<int, 17> maxCode{};  // largest code of each length, -1 none
    std::array<int, 17> firstIndex{};  // index of the first code of each length minus that code

    bool empty() const { return codes.empty(); }
};

// Builds the table from the 16 counts and the symbol values. Throws
// JDataFormatError when the counts over-subscribe the code space.
void buildHuffmanTable(HuffmanTable& table, const int (&counts)[16], const unsigned char* values,
                       std::size_t position);

// The slow path of decodeSymbol: codes above kLookaheadBits and the last bits
// before a marker.
int decodeLongSymbol(JInStream& in, const HuffmanTable& table, int available);

// Decodes one symbol: its value, or -1 when a marker or the end of the data
// comes first. A bit pattern that is no code of the table throws
// JDataFormatError "Decode1HuffmanCode:length over".
inline int decodeSymbol(JInStream& in, const HuffmanTable& table) {
    const int available = in.FillBits();
    const unsigned entry = table.lookahead[in.PeekBits(kLookaheadBits)];
    const int length = static_cast<int>(entry >> 8);
    if (length != 0 && length <= available) {
        in.DropBits(length);
        return static_cast<int>(entry & 0xFF);
    }
    return decodeLongSymbol(in, table, available);
}

}  // namespace codecs::image

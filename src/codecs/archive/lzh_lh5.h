#pragma once
// The -lh5- method of LHA: LZ77 over a window of 8 KiB (held in 16,384
// bytes, as the decoder of the larger-window methods would), coded by
// static Huffman tables sent per block.
//
// Format notes. A block starts with its symbol count (16 bits) and three
// tables, each sent as a count of code lengths or, with count 0, as the
// table's one symbol:
// - the code-length code (19 symbols, 5-bit count): lengths in 3 bits,
//   7 and above continued by 1-bits ended by a 0-bit; after the third
//   length, 2 bits give a run of zero lengths;
// - the literal/length code (510 symbols, 9-bit count), its lengths coded
//   with the code-length code: 0 one zero, 1 3 + (4 bits) zeros, 2
//   20 + (9 bits) zeros, s > 2 the length s - 2;
// - the position code (held as 15 symbols, 4-bit count), lengths as in the
//   first table without the zero run.
// Symbols below 256 are literals; s >= 256 is a match of s - 253 bytes
// (3 to 256), followed by a position symbol p: distance 1 for p = 0, else
// 2^(p-1) + (p - 1 bits) + 1. The window starts as zero bytes.
//
// Damage never leaves the tables or the window: counts beyond a table,
// lengths above 16, codes that overrun or match nothing throw their code,
// and data that end before the stated size throw kErrSize.

#include "codecs/archive/lzh_bit_reader.h"
#include "codecs/archive/lzh_huffman.h"
#include "codecs/archive/lzh_output.h"

namespace codecs::archive {

class Lh5BlockDecoder {
public:
    // Reads the first block header.
    explicit Lh5BlockDecoder(LzhBitReader& bits);

    // The next literal (below 256) or match symbol, reading a new block
    // header when the block's count is used up.
    int NextSymbol();
    // The distance of a match, from its position symbol on.
    int MatchDistance();

private:
    void ReadBlockHeader();
    std::vector<std::uint8_t> ReadLiteralLengths(const HuffmanDecodeMap& lengthCode, std::size_t count);
    HuffmanDecodeMap ReadLengthCode(std::size_t size, int countBits, bool zeroRun);
    int bits(int n);

    LzhBitReader& m_bits;
    int m_left = 0;  // symbols left in the block
    HuffmanDecodeMap m_literals, m_positions;
};

// Decodes one member until the output holds its stated size (a match that
// reaches past it stops there).
void DecodeLh5(Lh5BlockDecoder& decoder, LzhOutput& output);

}  // namespace codecs::archive

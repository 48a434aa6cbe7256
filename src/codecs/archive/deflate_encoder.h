#pragma once
// The block stage of the deflate encoder: it collects literals and matches
// as a symbol list and writes them as dynamic-Huffman blocks (RFC 1951,
// 3.2.7), never stored or fixed ones. Each block carries its own codes:
// literal/length and distance lengths limited to 15 bits, sent through the
// code-length code (limited to 7) with runs of equal lengths folded into
// the repeat symbols 16, 17 and 18.
//
// Finished bytes go to the sink after every block, so a long input never
// piles up its whole compressed form in memory.

#include "codecs/archive/zip_bit_writer.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

namespace codecs::archive {

struct HuffmanEncodeTable;

struct LengthSymbol {
    int code;       // 0-28: the length symbol less 257
    int extraBits;  // how many bits follow it
    int extra;      // their value
};

// The RFC 1951 length code of a match length; throws kErrLengthCodeLow
// below 3 and kErrLengthCodeHigh above 258.
LengthSymbol LengthCode(int length);
// The distance code (0-29) of a match distance; throws kErrDistanceCodeLow
// below 1 and kErrDistanceCodeHigh above 32,768.
LengthSymbol DistanceCode(int distance);

class DeflateEncoder {
public:
    using Sink = std::function<void(std::string_view)>;

    // A block holds up to blockSize - 2 symbol entries (one or two more
    // after the append that passes the limit).
    DeflateEncoder(std::size_t blockSize, Sink sink);

    // Throws kErrLiteralLow / kErrLiteralHigh outside 0-255.
    void AppendLiteral(int byte);
    // Throws kErrMatchShort, kErrMatchLong (outside 3-259), kErrMatchNear,
    // kErrMatchFar (outside 1-32,768); the block codes check 258.
    void AppendMatch(int length, int distance);
    // Writes the symbols so far as one block that is not the last.
    void WriteDeflateBlock() { WriteBlock(false); }
    // Writes the rest as the final block (only the end code when nothing
    // is left) and hands out the last, padded byte.
    void WriteFinalBlock();

private:
    void AfterAppend();
    void WriteBlock(bool final);
    // The code lengths of both tables, then the code-length code's.
    void WriteCodeLengths(const std::vector<std::uint8_t>& literalLengths,
                          const std::vector<std::uint8_t>& distanceLengths);
    void WriteSymbol(const HuffmanEncodeTable& table, int symbol);
    void Drain();

    std::size_t m_blockLimit;
    Sink m_sink;
    std::vector<std::uint16_t> m_symbols;  // literals 0-255; a match as 257 + length, distance - 1
    ZipBitWriter m_bits;
};

}  // namespace codecs::archive

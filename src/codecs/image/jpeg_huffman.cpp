#include "codecs/image/jpeg_huffman.h"

namespace codecs::image {

namespace {

// The value look-ahead entries of one code of `length` bits (length at
// most kLookaheadBits) whose look-ahead patterns start at `first`.
void fillAcLookahead(HuffmanTable& table, int length, int first, int symbol) {
    const int run = symbol >> 4, size = symbol & 15;
    const int shift = kLookaheadBits - length;
    for (int k = 0; k < (1 << shift); ++k) {
        std::int32_t entry = kSlowPath;
        if (symbol == 0) {
            entry = kEndOfBlockRun << 8 | length;
        } else if (size == 0 && run == 15) {
            entry = 15 << 8 | length;  // sixteen zeros
        } else if (size > 0 && length + size <= kLookaheadBits) {
            const int bits = k >> (shift - size) & ((1 << size) - 1);
            const int value = bits < (1 << (size - 1)) ? bits + 1 - (1 << size) : bits;
            entry = static_cast<std::int32_t>(static_cast<std::uint32_t>(value) << 16) | run << 8 | (length + size);
        }
        table.valueLookahead[static_cast<std::size_t>(first + k)] = entry;
    }
}

// The pair look-ahead from the single one: the bits left behind the first
// symbol, looked up again, give the second when its code and extra bits
// lie wholly inside them.
void fillPairLookahead(HuffmanTable& table) {
    constexpr unsigned kMask = (1u << kLookaheadBits) - 1;
    for (unsigned i = 0; i <= kMask; ++i) {
        const std::int32_t first = table.valueLookahead[i];
        const int used = first & 0xFF, run = first >> 8 & 0xFF;
        auto entry = static_cast<std::uint64_t>(static_cast<std::uint32_t>(first)) |
                     static_cast<std::uint64_t>(used & 0x7F) << 41;
        if (used < kLookaheadBits && run != kEndOfBlockRun) {
            const std::int32_t second = table.valueLookahead[i << used & kMask];
            const int secondUsed = second & 0xFF;
            if (secondUsed <= kLookaheadBits - used) {
                entry = static_cast<std::uint64_t>(used + secondUsed) | (entry & ~std::uint64_t{0xFF}) |
                        static_cast<std::uint64_t>(second >> 8 & 0xFF) << 32 | std::uint64_t{1} << 40 |
                        static_cast<std::uint64_t>(static_cast<std::uint16_t>(second >> 16)) << 48;
            }
        }
        table.pairLookahead[i] = entry;
    }
}

}  // namespace

void buildHuffmanTable(HuffmanTable& table, const int (&counts)[16], const unsigned char* values,
                       std::size_t position) {
    table.sizes.clear();
    table.codes.clear();
    table.values.clear();
    table.lookahead.fill(0);
    table.valueLookahead.fill(kSlowPath);
    table.maxCode.fill(-1);
    table.firstIndex.fill(0);
    table.maxLength = 0;
    // Codes are handed out in order of length; each added bit doubles the
    // room. Past 2^length codes of a length the table cannot be decoded.
    int code = 0;
    for (int length = 1; length <= 16; ++length) {
        const int n = counts[length - 1];
        if (n > 0) {
            if (code + n > (1 << length)) throw JDataFormatError{position, "AnalyzeDHT:Huffman codes"};
            table.firstIndex[length] = static_cast<int>(table.codes.size()) - code;
            for (int i = 0; i < n; ++i) {
                table.sizes.push_back(length);
                table.codes.push_back(code++);
            }
            table.maxCode[length] = code - 1;
            table.maxLength = length;
        }
        code <<= 1;
    }
    table.values.assign(values, values + table.codes.size());
    for (std::size_t i = 0; i < table.codes.size(); ++i) {
        const int length = table.sizes[i];
        if (length > kLookaheadBits) break;
        const int shift = kLookaheadBits - length;
        const int first = table.codes[i] << shift;
        const auto entry = static_cast<std::uint16_t>(length << 8 | table.values[i]);
        for (int k = 0; k < (1 << shift); ++k) table.lookahead[static_cast<std::size_t>(first + k)] = entry;
        fillAcLookahead(table, length, first, table.values[i]);
    }
    fillPairLookahead(table);
}

int decodeLongSymbol(JInStream& in, const HuffmanTable& table, int available) {
    // Codes longer than the look-ahead, or a stream near its end: try each length in
    // turn, as many as the data still holds.
    if (available == 0) return -1;
    const unsigned bits = in.PeekBits(16);
    for (int length = 1; length <= table.maxLength; ++length) {
        if (length > available) return -1;
        const int code = static_cast<int>(bits >> (16 - length));
        if (code <= table.maxCode[length]) {
            in.DropBits(length);
            return table.values[static_cast<std::size_t>(table.firstIndex[length] + code)];
        }
    }
    throw JDataFormatError{in.Offset(), "Decode1HuffmanCode:length over"};
}

}  // namespace codecs::image

/*
 * Collects literals and matches as 16-bit entries and writes them as deflate blocks with Huffman
 * codes made for each block. Appending past the block limit triggers a block; WriteFinalBlock ends
 * the stream and must be the last call. Each block goes through the entries twice, first to count
 * symbols and build the codes, then to write them, so both passes have to map an entry to the same
 * symbol. Finished bytes leave through the sink after each block.
 */
#include "codecs/archive/deflate_encoder.h"

#include "codecs/archive/huffman_lengths.h"
#include "codecs/archive/zip_error.h"

#include <algorithm>
#include <array>

namespace codecs::archive {
namespace {

constexpr int kMaxLength = 15;          // literal/length and distance codes
constexpr int kMaxCodeLengthLength = 7; // the code-length code
constexpr int kEndOfBlock = 256;
constexpr int kMatchBase = 257;         // a match entry is this plus its length

// Indexed by length code, counted from 0: a length is the base plus the value of the extra bits.
// 258 has a code of its own without extra bits, so code 27 stops at 257 although its five bits
// could reach 258.
constexpr std::array<int, 29> kLengthBase = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                             31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
constexpr std::array<int, 29> kLengthExtra = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                              2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
// Each range ends just before the next base; the last one runs from 24577 over 13 extra bits to
// 32768.
constexpr std::array<int, 30> kDistanceBase = {1,   2,   3,   4,    5,    7,    9,    13,   17,    25,
                                               33,  49,  65,  97,   129,  193,  257,  385,  513,   769,
                                               1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
constexpr std::array<int, 30> kDistanceExtra = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                                6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};
// The order in which the code-length code's lengths are sent.
constexpr std::array<int, 19> kCodeLengthOrder = {16, 17, 18, 0, 8, 7, 9, 6, 10, 5, 11, 4, 12, 3, 13, 2, 14, 1, 15};

// One code-length symbol (0-18) and the value `extra` that follows it in `extraBits` bits; a plain
// length has no extra bits.
struct LengthRun {
    int symbol, extraBits, extra;
};

// Runs of equal code lengths as code-length symbols: a non-zero length
// once and then repeated through 16 (3-6 more), zeros through 17 (3-10)
// and 18 (11-138); two or fewer left over are written one by one.
void appendLengthRuns(const std::vector<std::uint8_t>& lengths, std::vector<LengthRun>& runs) {
    for (std::size_t i = 0; i < lengths.size();) {
        const int value = lengths[i];
        std::size_t end = i + 1;
        while (end < lengths.size() && lengths[end] == value) ++end;
        std::size_t left = end - i;
        if (value != 0) {
            // Symbol 16 repeats the length before it, so a non-zero length must be written once
            // first. Eight equal lengths become the length, a 16 for six more (extra 3) and one
            // single length.
            runs.push_back({value, 0, 0});
            --left;
        }
        while (left > 0) {
            if (left <= 2) {
                for (; left > 0; --left) runs.push_back({value, 0, 0});
            } else if (value != 0) {
                const std::size_t n = std::min<std::size_t>(left, 6);
                runs.push_back({16, 2, static_cast<int>(n - 3)});
                left -= n;
            } else if (left <= 10) {
                runs.push_back({17, 3, static_cast<int>(left - 3)});
                left = 0;
            } else {
                // 140 zeros become one 18 for 138 (extra 127) and two single zeros.
                const std::size_t n = std::min<std::size_t>(left, 138);
                runs.push_back({18, 7, static_cast<int>(n - 11)});
                left -= n;
            }
        }
        i = end;
    }
}

// A histogram cut after its highest counted symbol.
void trimHistogram(std::vector<std::uint32_t>& histogram) {
    while (!histogram.empty() && histogram.back() == 0) histogram.pop_back();
}

// The code of every length (3-258), found once rather than searched per
// match: a code covers the lengths from its base to the next code's base.
constexpr std::array<std::uint8_t, 259> kLengthCodeOf = [] {
    std::array<std::uint8_t, 259> table{};
    for (std::size_t c = 0; c < kLengthBase.size(); ++c) {
        // The last code has no next base, so 259, one past the longest length, closes its range.
        const int end = c + 1 < kLengthBase.size() ? kLengthBase[c + 1] : 259;
        for (int length = kLengthBase[c]; length < end; ++length) table[length] = static_cast<std::uint8_t>(c);
    }
    return table;
}();

// The distance codes as zlib keeps them: distances up to 256 by
// distance - 1, longer ones by 256 + (distance - 1) / 128 (their codes
// begin on multiples of 128 there).
constexpr std::size_t distanceSlot(int distance) {
    // Distance 300 falls into slot 256 + 299 / 128 = 258, which holds code 16 (base 257). The
    // largest distance, 32768, gives slot 511, the last of the table.
    return distance <= 256 ? static_cast<std::size_t>(distance - 1) : 256 + static_cast<std::size_t>((distance - 1) >> 7);
}
constexpr std::array<std::uint8_t, 512> kDistanceCodeOf = [] {
    std::array<std::uint8_t, 512> table{};
    for (std::size_t c = 0; c < kDistanceBase.size(); ++c) {
        const int end = c + 1 < kDistanceBase.size() ? kDistanceBase[c + 1] : 32769;
        for (int distance = kDistanceBase[c]; distance < end; ++distance)
            table[distanceSlot(distance)] = static_cast<std::uint8_t>(c);
    }
    return table;
}();

}  // namespace

// The range checks guard the table index, and the unused slots 0-2 would otherwise read as code 0.
// Length 20 gives code 12 with two extra bits of value 1 (20 - 19).
LengthSymbol LengthCode(int length) {
    if (length < 3) throw ZipError{kErrLengthCodeLow};
    if (length > 258) throw ZipError{kErrLengthCodeHigh};
    const int code = kLengthCodeOf[static_cast<std::size_t>(length)];
    return {code, kLengthExtra[code], length - kLengthBase[code]};
}

LengthSymbol DistanceCode(int distance) {
    if (distance < 1) throw ZipError{kErrDistanceCodeLow};
    if (distance > 32768) throw ZipError{kErrDistanceCodeHigh};
    const int code = kDistanceCodeOf[distanceSlot(distance)];
    return {code, kDistanceExtra[code], distance - kDistanceBase[code]};
}

DeflateEncoder::DeflateEncoder(std::size_t blockSize, Sink sink)
    : m_blockLimit(blockSize > 2 ? blockSize - 2 : 1), m_sink(std::move(sink)) {
    // An append starts with at most m_blockLimit entries and a match adds two, so this room is
    // enough without reallocation.
    m_symbols.reserve(m_blockLimit + 2);
}

void DeflateEncoder::AppendLiteral(int byte) {
    if (byte < 0) throw ZipError{kErrLiteralLow};
    if (byte > 255) throw ZipError{kErrLiteralHigh};
    m_symbols.push_back(static_cast<std::uint16_t>(byte));
    AfterAppend();
}

// A match takes two entries, length first. The first is above 255 and so differs from a literal;
// the second can look like a literal, so readers must consume both together. Storing distance - 1
// keeps it within 0-32767. The checks come before the first push, so a rejected match leaves no
// half pair behind.
void DeflateEncoder::AppendMatch(int length, int distance) {
    if (length < 3) throw ZipError{kErrMatchShort};
    if (length > 259) throw ZipError{kErrMatchLong};
    if (distance < 1) throw ZipError{kErrMatchNear};
    if (distance > 32768) throw ZipError{kErrMatchFar};
    m_symbols.push_back(static_cast<std::uint16_t>(kMatchBase + length));
    m_symbols.push_back(static_cast<std::uint16_t>(distance - 1));
    AfterAppend();
}

void DeflateEncoder::AfterAppend() {
    if (m_symbols.size() > m_blockLimit) WriteDeflateBlock();
}

// WriteBlock has drained already, but Flush comes after it, so a second Drain is needed to pass on
// what Flush adds.
void DeflateEncoder::WriteFinalBlock() {
    WriteBlock(true);
    m_bits.Flush();
    Drain();
}

void DeflateEncoder::WriteBlock(bool final) {
    std::vector<std::uint32_t> literalCounts(286, 0), distanceCounts(30, 0);
    // The end symbol is written once per block, so it needs a code although it is no entry. Its
    // count also keeps the trimmed histogram at 257 symbols or more, the least the header can
    // express.
    literalCounts[kEndOfBlock] = 1;
    for (std::size_t i = 0; i < m_symbols.size(); ++i) {
        const int s = m_symbols[i];
        if (s < kEndOfBlock) {
            ++literalCounts[s];
            continue;
        }
        // The entry holds the length itself, not its symbol: length 20 is stored as 277 but
        // counted and sent as symbol 257 + 12 = 269.
        ++literalCounts[kMatchBase + LengthCode(s - kMatchBase).code];
        ++distanceCounts[DistanceCode(m_symbols.at(++i) + 1).code];
    }
    trimHistogram(literalCounts);
    trimHistogram(distanceCounts);
    const HuffmanEncodeTable literals(HuffmanLengths(literalCounts, kMaxLength), kMaxLength);
    const HuffmanEncodeTable distances(HuffmanLengths(distanceCounts, kMaxLength), kMaxLength);

    m_bits.PutBits(final ? 1 : 0, 1);
    m_bits.PutBits(2, 2);  // dynamic Huffman codes
    // The header sends the table sizes less their minimum, so 286 literal/length codes go out as
    // 29 in five bits.
    m_bits.PutBits(static_cast<std::uint32_t>(literals.lengths.size() - 257), 5);
    m_bits.PutBits(static_cast<std::uint32_t>(distances.lengths.size() - 1), 5);
    WriteCodeLengths(literals.lengths, distances.lengths);

    for (std::size_t i = 0; i < m_symbols.size(); ++i) {
        const int s = m_symbols[i];
        if (s < kEndOfBlock) {
            WriteSymbol(literals, s);
            continue;
        }
        const LengthSymbol length = LengthCode(s - kMatchBase);
        WriteSymbol(literals, kMatchBase + length.code);
        m_bits.PutBits(static_cast<std::uint32_t>(length.extra), length.extraBits);
        const LengthSymbol distance = DistanceCode(m_symbols[++i] + 1);
        WriteSymbol(distances, distance.code);
        m_bits.PutBits(static_cast<std::uint32_t>(distance.extra), distance.extraBits);
    }
    WriteSymbol(literals, kEndOfBlock);
    // Emptied for the next block; the vector keeps its capacity.
    m_symbols.clear();
    Drain();
}

void DeflateEncoder::WriteCodeLengths(const std::vector<std::uint8_t>& literalLengths,
                                      const std::vector<std::uint8_t>& distanceLengths) {
    std::vector<LengthRun> runs;
    appendLengthRuns(literalLengths, runs);
    // Both lists share one code and one sequence of runs, but a run does not cross from the first
    // into the second.
    appendLengthRuns(distanceLengths, runs);
    std::vector<std::uint32_t> counts(19, 0);
    for (const LengthRun& run : runs) ++counts[run.symbol];
    trimHistogram(counts);
    const HuffmanEncodeTable code(HuffmanLengths(counts, kMaxCodeLengthLength), kMaxCodeLengthLength);

    int sent = 19;
    // The table may end before symbol 18, since the counts were trimmed; symbols beyond it have
    // length 0.
    const auto lengthOf = [&](int symbol) {
        return symbol < static_cast<int>(code.lengths.size()) ? code.lengths[symbol] : 0;
    };
    while (sent > 4 && lengthOf(kCodeLengthOrder[sent - 1]) == 0) --sent;
    // Unused symbols at the end of the sending order are dropped, down to the minimum of four. If
    // 3 is the last one used, at position 13, then 14 lengths are sent and the field holds 10.
    // Three bits per length suffice because kMaxCodeLengthLength is 7.
    m_bits.PutBits(static_cast<std::uint32_t>(sent - 4), 4);
    for (int i = 0; i < sent; ++i) m_bits.PutBits(lengthOf(kCodeLengthOrder[i]), 3);
    for (const LengthRun& run : runs) {
        WriteSymbol(code, run.symbol);
        m_bits.PutBits(static_cast<std::uint32_t>(run.extra), run.extraBits);
    }
}

void DeflateEncoder::WriteSymbol(const HuffmanEncodeTable& table, int symbol) {
    // A length of 0 means the symbol was not counted. Writing it would put no bits into the stream
    // and leave it undecodable, so it throws.
    if (symbol < 0 || symbol >= static_cast<int>(table.lengths.size()) || table.lengths[symbol] == 0)
        throw ZipError{kErrNoCodeFor};
    m_bits.PutBits(table.codes[symbol], table.lengths[symbol]);
}

void DeflateEncoder::Drain() {
    if (m_bits.bytes().empty()) return;
    // The buffer is cleared right after this call, so the sink must copy the bytes it wants to
    // keep.
    m_sink(m_bits.bytes());
    m_bits.bytes().clear();
}

}  // namespace codecs::archive

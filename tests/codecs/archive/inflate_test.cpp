#include "codecs/archive/inflate.h"

#include "codecs/archive/zip_error.h"
#include "support/deflate_oracle.h"
#include "support/random_bytes.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using namespace codecs::archive;

using test::randomBytes;

// Text with repeats at every distance class: words drawn from a small
// vocabulary, lines repeated from far back, runs of one byte and of short
// patterns (distances 1 to 7 overlap within a copied word).
std::string repetitiveText(std::size_t size, unsigned seed) {
    static const char* const kWords[] = {"inflate ", "deflate ", "\x95\x5c\x8e\xa6 ", "archive ", "entry\r\n",
                                         "aaaaaaaaaaaaaaaaaaaaaaaa", "abababababababab", "abcabcabcabcabc", "0123456"};
    std::mt19937 gen(seed);
    std::string out;
    while (out.size() < size) {
        if (out.size() > 40000 && gen() % 8 == 0) {
            const std::size_t from = gen() % (out.size() - 300);
            out += out.substr(out.size() - 32768 + from % 32000, 40 + gen() % 250);
        } else {
            out += kWords[gen() % std::size(kWords)];
        }
    }
    out.resize(size);
    return out;
}

// `stream` cut into pieces of 1, 0, 7, 8, 9, 13 and 4096 bytes in turn.
std::vector<std::string_view> cutInPieces(std::string_view stream) {
    static constexpr std::size_t kSizes[] = {1, 0, 7, 8, 9, 13, 4096};
    std::vector<std::string_view> pieces;
    for (std::size_t at = 0, i = 0; at < stream.size(); ++i) {
        pieces.push_back(stream.substr(at, kSizes[i % std::size(kSizes)]));
        at += pieces.back().size();
    }
    return pieces;
}

struct OracleCase {
    const char* what;
    std::string data;
    test::DeflateSettings settings;
};

class InflateOracleTest : public ::testing::TestWithParam<OracleCase> {};

TEST_P(InflateOracleTest, ZlibStreamsDecodeByteExact) {
    test::TempDir dir;
    const OracleCase& c = GetParam();
    const std::optional<std::string> stream = test::zlibDeflate(dir.path(), c.data, c.settings);
    ASSERT_TRUE(stream);
    const Inflation x = inflateRaw(*stream, c.data.size() + 1000);
    EXPECT_EQ(x.error, "");
    EXPECT_TRUE(x.complete);
    EXPECT_TRUE(x.bytes == c.data) << "decoded " << x.bytes.size() << " of " << c.data.size() << " bytes";

    // Unknown size: a limit far beyond the output grows the buffer as it goes.
    EXPECT_TRUE(inflateRaw(*stream, UINT64_MAX).bytes == c.data);
    // Into a sink: the same bytes in pieces no larger than one piece, with
    // matches reaching back across the pieces' seams.
    std::string pieces;
    std::size_t largest = 0;
    bool complete = false;
    const std::uint64_t out = inflateTo(*stream, UINT64_MAX, [&](std::string_view piece) {
        pieces += piece;
        largest = std::max(largest, piece.size());
    }, &complete);
    EXPECT_TRUE(complete);
    EXPECT_EQ(out, c.data.size());
    EXPECT_TRUE(pieces == c.data);
    EXPECT_LE(largest, kInflatePiece);
    // Read from pieces of the stream, cut at odd places and with empty
    // pieces between, as a PNG's chunks hold it: stored blocks, codes and
    // the bit buffer's read-ahead run across the cuts.
    const std::vector<std::string_view> cuts = cutInPieces(*stream);
    std::string fromPieces;
    EXPECT_EQ(inflatePieces(cuts, UINT64_MAX, [&](std::string_view piece) { fromPieces += piece; }), "");
    EXPECT_TRUE(fromPieces == c.data);
    // The limit stops decoding early without an error.
    if (c.data.size() > 10) {
        const Inflation cut = inflateRaw(*stream, c.data.size() / 2);
        EXPECT_EQ(cut.error, "");
        EXPECT_FALSE(cut.complete);
        EXPECT_TRUE(cut.bytes == c.data.substr(0, c.data.size() / 2));
        std::string cutPieces;
        inflateTo(*stream, c.data.size() / 2, [&](std::string_view piece) { cutPieces += piece; }, &complete);
        EXPECT_FALSE(complete);
        EXPECT_TRUE(cutPieces == cut.bytes);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Forms, InflateOracleTest,
    ::testing::Values(OracleCase{"empty", "", {}}, OracleCase{"stored", repetitiveText(70000, 1), {0}},
                      OracleCase{"fixed", repetitiveText(50000, 2), {6, "fixed"}},
                      OracleCase{"dynamic", repetitiveText(300000, 3), {9}},
                      OracleCase{"huffmanOnly", repetitiveText(100000, 4), {6, "huffman"}},
                      OracleCase{"runLength", repetitiveText(100000, 5), {6, "rle"}},
                      OracleCase{"severalBlocksMixed", repetitiveText(200000, 6) + randomBytes(100000, 6), {1}},
                      OracleCase{"syncFlush", repetitiveText(100000, 7), {6, "default", 1000}},
                      OracleCase{"random1MB", randomBytes(1 << 20, 8), {6}}),
    [](const auto& row) { return std::string(row.param.what); });

// A deflate stream written field by field: header fields least significant
// bit first, Huffman codes most significant bit first (RFC 1951, 3.1.1).
class Bits {
public:
    Bits& field(unsigned value, unsigned count) {
        for (unsigned i = 0; i < count; ++i) put((value >> i) & 1);
        return *this;
    }
    Bits& code(unsigned value, unsigned length) {
        for (unsigned i = length; i-- > 0;) put((value >> i) & 1);
        return *this;
    }
    Bits& align() {
        m_count = (m_count + 7) / 8 * 8;
        return *this;
    }
    Bits& bytes(std::string_view b) {
        for (unsigned char c : b) field(c, 8);
        return *this;
    }
    std::string done() const { return m_out; }

private:
    void put(unsigned bit) {
        if (m_count % 8 == 0) m_out += '\0';
        m_out.back() = static_cast<char>(m_out.back() | bit << (m_count % 8));
        ++m_count;
    }
    std::string m_out;
    unsigned m_count = 0;
};

// Final flag, then the block type.
Bits block(unsigned type) { return std::move(Bits().field(1, 1).field(type, 2)); }
// A dynamic block's counts, then code-length code lengths in the sending order (16, 17, 18, 0, ...).
Bits dynamicHeader(unsigned hlit, unsigned hdist, std::initializer_list<unsigned> precodeLengths) {
    Bits b = block(2);
    b.field(hlit, 5).field(hdist, 5).field(static_cast<unsigned>(precodeLengths.size() - 4), 4);
    for (unsigned len : precodeLengths) b.field(len, 3);
    return b;
}

struct BrokenCase {
    const char* what;
    std::string stream;
    const char* code;
};

TEST(InflateTest, BrokenStreamsGiveTheirCodes) {
    const BrokenCase cases[] = {
        {"empty input", "", kErrTruncated},
        {"block type 3", block(3).done(), kErrBlockType},
        {"stored LEN and NLEN low bytes", block(0).align().bytes("\x05\x00\x00\x00").done(), kErrStoredLow},
        {"stored LEN and NLEN high bytes", block(0).align().bytes(std::string("\x05\x00\xFA\x00", 4)).done(), kErrStoredHigh},
        {"stored data cut", block(0).align().bytes(std::string("\x05\x00\xFA\xFF" "ab", 6)).done(), kErrTruncated},
        // Fixed codes: length symbol 257 is 0000001, distance code 0 is 00000.
        {"match before the first byte", block(1).code(1, 7).code(0, 5).done(), kErrDistance},
        {"length symbol 286", block(1).code(0xC6, 8).done(), kErrLengthSymbol},
        {"distance code 30", block(1).code(0x30 + 'a', 8).code(1, 7).code(30, 5).done(), kErrDistanceCode},
        {"fixed block without its end", block(1).code(0x30 + 'a', 8).done(), kErrTruncated},
        {"287 length codes", dynamicHeader(30, 0, {0, 0, 0, 1}).done(), kErrLengthSymbol},
        {"31 distance codes", dynamicHeader(0, 30, {0, 0, 0, 1}).done(), kErrDistanceCode},
        {"code-length code over-subscribed", dynamicHeader(0, 0, {1, 1, 1, 0}).done(), kErrOversubscribed},
        {"code-length code incomplete", dynamicHeader(0, 0, {0, 0, 0, 2}).done(), kErrNoCode},
        {"code-length code empty", dynamicHeader(0, 0, {0, 0, 0, 0}).done(), kErrNoLengths},
        // Symbol 16 (code 1) repeats a length before any was sent.
        {"repeat with nothing before", dynamicHeader(0, 0, {1, 0, 0, 1}).code(1, 1).done(), kErrRepeat},
        // Symbol 18 (code 1) with 7 extra bits: 138 zeros, then 138 more, past the 258 lengths.
        {"repeat past the count", dynamicHeader(0, 0, {0, 0, 1, 1}).code(1, 1).field(127, 7).code(1, 1).field(127, 7).done(),
         kErrRepeat},
        // 138 + 120 zeros: all 258 lengths zero, no end-of-block code.
        {"no end-of-block code", dynamicHeader(0, 0, {0, 0, 1, 1}).code(1, 1).field(127, 7).code(1, 1).field(109, 7).done(),
         kErrNoLengths},
    };
    for (const BrokenCase& c : cases) {
        const Inflation x = inflateRaw(c.stream, 1000);
        EXPECT_EQ(x.error, c.code) << c.what;
        EXPECT_EQ(x.bytes, "") << c.what;
    }
}

TEST(InflateTest, StreamCutAnywhereIsTruncatedNotGarbage) {
    test::TempDir dir;
    const std::string data = repetitiveText(20000, 9);
    const std::string stream = *test::zlibDeflate(dir.path(), data);
    for (std::size_t cut = 0; cut < stream.size(); cut += 97) {
        const Inflation x = inflateRaw(stream.substr(0, cut), data.size());
        EXPECT_NE(x.error, "") << "cut at " << cut;
        const std::vector<std::string_view> pieces = cutInPieces(std::string_view(stream).substr(0, cut));
        EXPECT_NE(inflatePieces(pieces, data.size(), [](std::string_view) {}), "") << "cut at " << cut;
    }
}

// The format's one incomplete code: a single distance code of one bit
// (HDIST 0), which zlib never sends. The literal/length code (HLIT 1) is
// 'a' in one bit (0), end of block and length 3 in two (10, 11); the
// code-length code is symbol 18 in one bit (0), lengths 1 and 2 in two
// (10, 11). A match comes early, which the fast loop decodes, and one at
// the end, which the careful loop does.
TEST(InflateTest, OneDistanceCodeOfOneBitDecodes) {
    Bits b = dynamicHeader(1, 0, {0, 0, 1, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 2});
    b.code(0, 1).field(97 - 11, 7);  // symbols 0-96: 97 zeros
    b.code(2, 2);  // 'a': 1
    b.code(0, 1).field(138 - 11, 7).code(0, 1).field(20 - 11, 7);  // 98-255: 158 zeros
    b.code(3, 2).code(3, 2);  // end of block and length 3: 2
    b.code(2, 2);  // distance 1: 1
    const auto literals = [&](int count) {
        for (int i = 0; i < count; ++i) b.code(0, 1);  // 'a'
    };
    const auto match = [&] { b.code(3, 2).code(0, 1); };  // length 3, distance 1
    literals(3);
    match();
    literals(200);
    match();
    b.code(2, 2);  // end of block
    const Inflation x = inflateRaw(b.done(), 1000);
    EXPECT_EQ(x.error, "");
    EXPECT_EQ(x.bytes, std::string(209, 'a'));
    EXPECT_TRUE(x.complete);
}

TEST(InflateTest, BytesAfterTheFinalBlockAreIgnored) {
    const std::string stream = block(0).align().bytes(std::string("\x03\x00\xFC\xFF" "abc", 7)).done() + "trailing junk";
    const Inflation x = inflateRaw(stream, 1000);
    EXPECT_EQ(x.error, "");
    EXPECT_EQ(x.bytes, "abc");
}

// Every byte of a small stream flipped in turn: a code or some output,
// never a read or write outside the buffers (run under the sanitizers).
TEST(InflateTest, CorruptionSweepNeverCrashes) {
    test::TempDir dir;
    const std::string data = repetitiveText(3000, 10);
    for (const char* strategy : {"default", "fixed"}) {
        const std::string stream = *test::zlibDeflate(dir.path(), data, {6, strategy});
        for (std::size_t i = 0; i < stream.size(); ++i) {
            for (unsigned char mask : {0x01, 0x10, 0xFF}) {
                std::string broken = stream;
                broken[i] = static_cast<char>(broken[i] ^ mask);
                const Inflation x = inflateRaw(broken, data.size() * 2);
                EXPECT_LE(x.bytes.size(), data.size() * 2);
            }
        }
    }
}

}  // namespace

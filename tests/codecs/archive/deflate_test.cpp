/*
 * Checks the deflate packer and the code lengths it relies on. Generated inputs are packed with
 * deflateRaw, then unpacked by the project's own inflater and by zlib, so an error shared by
 * packer and inflater still shows. Further tests read the first block's header bits, bound the
 * packed size of repeating data and compare streams made before and after other calls on one
 * thread. The last part tests HuffmanLengths alone, by properties any valid length-limited code
 * must have. All random inputs use fixed seeds.
 */
#include "codecs/archive/deflate.h"

#include "codecs/archive/crc32.h"
#include "codecs/archive/huffman_lengths.h"
#include "codecs/archive/inflate.h"
#include "platform/encoding.h"
#include "support/deflate_oracle.h"
#include "support/random_bytes.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <random>
#include <thread>

namespace {

using namespace codecs::archive;

using test::randomBytes;

// CP932 text: sentences drawn at random, so repeats come at many distances.
std::string japaneseText(std::size_t size) {
    static const char* const kLines[] = {"圧縮ファイルを作成します。\r\n", "選択ファイル・フォルダをZIP形式で圧縮\r\n",
                                         "表示された画像とテキストを保存", "ソース表示　２進表示\r\n",
                                         "予定表として登録する。", "能力と機能の表現\r\n"};
    std::mt19937 gen(7);
    std::string out;
    while (out.size() < size) out += platform::utf8ToSjis(kLines[gen() % std::size(kLines)]);
    // The cut may fall inside a two-byte character, which does not matter here because the packer
    // sees only bytes.
    out.resize(size);
    return out;
}

// Words with repeats from up to 60 KB back, so matches reach across the
// window's slide (every 32 KB past its first 64 KB).
std::string farRepeats(std::size_t size) {
    std::mt19937 gen(3);
    std::string out = randomBytes(70000, 11);
    while (out.size() < size) {
        // The distance runs from 1 to 32768, the farthest deflate can reach. The 70,000 random
        // bytes at the start keep the subtraction below from going under zero. Where the distance
        // is shorter than the length asked for, substr stops at the end: a distance of 1 copies
        // one byte.
        const std::size_t back = 1 + gen() % 32768;
        out += out.substr(out.size() - back, 3 + gen() % 300);
        out += static_cast<char>(gen());
    }
    out.resize(size);
    return out;
}

// One block of text repeated: every copy lies exactly one block back.
std::string repeatedBlock(std::size_t block, int copies) {
    const std::string one = japaneseText(block);
    std::string out;
    for (int i = 0; i < copies; ++i) out += one;
    return out;
}

// Cases that leave out blockSize use the packer's normal block size. The small values force many
// blocks, or a match that runs past a block's end.
struct RoundTripCase {
    const char* what;
    std::string data;
    std::size_t blockSize = kDeflateBlockSize;
};

class DeflateRoundTripTest : public ::testing::TestWithParam<RoundTripCase> {};

TEST_P(DeflateRoundTripTest, OurInflaterAndZlibGiveTheInputBack) {
    const RoundTripCase& c = GetParam();
    const Deflation packed = deflateRaw(c.data, c.blockSize);
    ASSERT_EQ(packed.error, "");
    EXPECT_EQ(packed.crc, crc32(c.data));
    ASSERT_FALSE(packed.bytes.empty());
    // Bit 0 is the final flag, and the mask 6 picks the two type bits above it. Type 2, dynamic
    // codes, shows there as 4.
    EXPECT_EQ(packed.bytes[0] & 6, 4) << "the first block is not dynamic";

    // The limit is one byte above the expected size, so output that is too long shows up as an
    // extra byte instead of being cut to the right length.
    const Inflation ours = inflateRaw(packed.bytes, c.data.size() + 1);
    EXPECT_EQ(ours.error, "");
    EXPECT_TRUE(ours.complete);
    // Comparing inside EXPECT_TRUE keeps a failure from printing up to a megabyte of data; the
    // message gives just the sizes.
    EXPECT_TRUE(ours.bytes == c.data) << "our inflater: " << ours.bytes.size() << " of " << c.data.size();

    test::TempDir dir;
    const std::optional<std::string> zlib = test::zlibInflate(dir.path(), packed.bytes);
    ASSERT_TRUE(zlib) << "zlib rejects the stream";
    EXPECT_TRUE(*zlib == c.data) << "zlib: " << zlib->size() << " of " << c.data.size();
}

// The case names become part of the test names, so they must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Inputs, DeflateRoundTripTest,
    ::testing::Values(RoundTripCase{"empty", ""}, RoundTripCase{"one_byte", "x"}, RoundTripCase{"three_bytes", "abc"},
                      RoundTripCase{"no_repeat", "abcdefghijklmnop"},
                      RoundTripCase{"run_longer_than_258", std::string(100000, 'q')},
                      RoundTripCase{"random_1mb", randomBytes(1 << 20, 1)},
                      RoundTripCase{"cp932_text", japaneseText(6000)},
                      RoundTripCase{"window_slides", farRepeats(300000)},
                      RoundTripCase{"repeated_block", repeatedBlock(3000, 300)},
                      RoundTripCase{"many_small_blocks", japaneseText(20000), 40},
                      RoundTripCase{"match_passes_block_limit", std::string(2000, 'z') + "ab" + std::string(9, 'z'), 3}),
    [](const auto& row) { return std::string(row.param.what); });

// The first block's header: BFINAL, BTYPE, HLIT (5 bits), HDIST (5 bits).
struct BlockHeader {
    int final, type, hlit, hdist;
};
BlockHeader firstHeader(const std::string& stream) {
    // The two bytes are joined with the first one lowest, as deflate fills its bits from the low
    // end. Bytes 05 00 give final 1, type 2, hlit 0 and hdist 0. at() throws on a stream shorter
    // than two bytes.
    const unsigned bits = static_cast<unsigned char>(stream.at(0)) | static_cast<unsigned char>(stream.at(1)) << 8;
    return {static_cast<int>(bits & 1), static_cast<int>(bits >> 1 & 3), static_cast<int>(bits >> 3 & 31),
            static_cast<int>(bits >> 8 & 31)};
}

TEST(DeflateBlocks, ALongRunIsOneFinalBlockAndNoMatchMeansOneDistanceCode) {
    const BlockHeader run = firstHeader(deflateRaw(std::string(100000, 'q')).bytes);
    EXPECT_EQ(run.final, 1) << "100,000 equal bytes need only one block";
    EXPECT_EQ(run.type, 2);

    const BlockHeader plain = firstHeader(deflateRaw("abcdefghijklmnop").bytes);
    EXPECT_EQ(plain.final, 1);
    // HLIT is stored less 257 and HDIST less 1, so zero in both means 257 literal/length codes and
    // one distance code.
    EXPECT_EQ(plain.hlit, 0) << "no length codes: the table ends at the end-of-block code";
    EXPECT_EQ(plain.hdist, 0) << "no match: a single distance code";
}

TEST(DeflateMatches, ARepeatedBlockIsFoundAtItsOwnDistance) {
    // 900 KB of a 3,000-byte block: each copy is a run of longest matches
    // one block back, a few bytes per 258. Matching only at earlier match
    // starts misses that distance and gives three times the size.
    const std::string data = repeatedBlock(3000, 300);
    const Deflation packed = deflateRaw(data);
    ASSERT_EQ(packed.error, "");
    // The bound allows 3,000 bytes for the first block and three for each longest match: 900,000 /
    // 258 gives 3,488 matches, so 13,464 bytes in all.
    EXPECT_LT(packed.bytes.size(), 3000 + data.size() / 258 * 3) << packed.bytes.size();
}

// The work area kept from call to call carries nothing over: a stream
// made after other, longer ones (their window and chains still there) is
// the one a fresh thread makes of the same data, byte for byte.
TEST(DeflateWorkArea, AStreamAfterOthersIsTheStreamOfAFreshThread) {
    const std::string small = japaneseText(5000), far = farRepeats(200000);
    Deflation fresh;
    // The join comes before any use of fresh, which the thread fills through a reference.
    std::thread([&] { fresh = deflateRaw(small); }).join();
    // The empty input is tried as well, since a call with nothing to pack must also leave the work
    // area fit for the next one.
    for (const std::string& before : {far, repeatedBlock(3000, 100), std::string()}) {
        ASSERT_EQ(deflateRaw(before).error, "");
        EXPECT_EQ(deflateRaw(small).bytes, fresh.bytes);
    }
}

struct LengthsCase {
    const char* what;
    std::vector<std::uint32_t> histogram;
    int limit;
};

// Fibonacci counts give the deepest Huffman tree: without a limit, 30 symbols need codes of up to
// 29 bits and 19 symbols up to 18, so limits of 15 and 7 must really shorten them. A count below 2
// still gives two entries.
std::vector<std::uint32_t> fibonacci(int count) {
    std::vector<std::uint32_t> out = {1, 1};
    while (static_cast<int>(out.size()) < count) out.push_back(out[out.size() - 1] + out[out.size() - 2]);
    return out;
}

class HuffmanLengthsTest : public ::testing::TestWithParam<LengthsCase> {};

TEST_P(HuffmanLengthsTest, LengthsFitTheLimitAndFillTheCodeSpace) {
    const LengthsCase& c = GetParam();
    const std::vector<std::uint8_t> lengths = HuffmanLengths(c.histogram, c.limit);
    // An empty histogram still yields one length. That single symbol gets a code although nothing
    // uses it, which is why the zero check below leaves this case out.
    ASSERT_EQ(lengths.size(), std::max<std::size_t>(c.histogram.size(), 1));
    std::uint64_t kraft = 0;
    int leaves = 0;
    for (std::size_t s = 0; s < lengths.size(); ++s) {
        const std::uint32_t count = s < c.histogram.size() ? c.histogram[s] : 0;
        EXPECT_LE(lengths[s], c.limit);
        if (count == 0 && !c.histogram.empty()) {
            EXPECT_EQ(lengths[s], 0) << "symbol " << s;
        }
        if (lengths[s] == 0) continue;
        ++leaves;
        // A code of length n takes 2^(limit - n) of the 2^limit places. With two symbols and limit
        // 15, two codes of one bit take 16,384 each and fill all 32,768.
        kraft += std::uint64_t{1} << (c.limit - lengths[s]);
        // A commoner symbol must never have the longer code. Symbols with equal counts may differ,
        // as they must when 286 equal ones share a complete code.
        for (std::size_t t = 0; t < c.histogram.size(); ++t) {
            if (c.histogram[t] > count && lengths[t] > lengths[s]) ADD_FAILURE() << t << " is commoner but longer than " << s;
        }
    }
    if (leaves >= 2) {
        EXPECT_EQ(kraft, std::uint64_t{1} << c.limit) << "the code is not complete";
    } else {
        // A lone symbol cannot fill the code space, so only the number of codes is checked here.
        EXPECT_EQ(leaves, 1);
    }
    EXPECT_NO_THROW(HuffmanEncodeTable(lengths, c.limit));
}

INSTANTIATE_TEST_SUITE_P(
    Histograms, HuffmanLengthsTest,
    ::testing::Values(LengthsCase{"none", {}, 15}, LengthsCase{"one_symbol", {0, 0, 5}, 15},
                      LengthsCase{"two_symbols", {3, 0, 9}, 15}, LengthsCase{"uniform_286", std::vector<std::uint32_t>(286, 4), 15},
                      LengthsCase{"deeper_than_15", fibonacci(30), 15},
                      LengthsCase{"deeper_than_7", fibonacci(19), 7},
                      LengthsCase{"one_dominant", {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1000000}, 7}),
    [](const auto& row) { return std::string(row.param.what); });

}  // namespace

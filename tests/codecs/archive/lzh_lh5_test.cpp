// The -lh5- decoder on blocks built bit by bit, each in a one-member
// archive extracted for real: tables sent as their one symbol, canonical
// codes, matches, the stop at the stated size, and the codes of damaged
// blocks (which leave no file).
#include "codecs/archive/lzh_extract.h"

#include "codecs/archive/lzh_error.h"
#include "lzh_fixture.h"
#include "platform/host_path.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using namespace codecs::archive;
using test::LzhBitWriter;

// The code-length table sent as one symbol, and the literal table too:
// every symbol of the block is `literal`, read from no bits at all.
void putOneSymbolBlock(LzhBitWriter& w, int count, int literal, int lengthSymbol = 0, int positionSymbol = 0) {
    w.put(count, 16);                    // block size
    w.put(0, 5).put(lengthSymbol, 5);    // code-length code: count 0, its symbol
    w.put(0, 9).put(literal, 9);         // literal/length code: count 0, its symbol
    w.put(0, 4).put(positionSymbol, 4);  // position code: count 0, its symbol
}

std::string oneSymbolBlock(int count, int literal, int lengthSymbol = 0, int positionSymbol = 0) {
    LzhBitWriter w;
    putOneSymbolBlock(w, count, literal, lengthSymbol, positionSymbol);
    return w.bytes();
}

// Literals 'a' and 'b' (codes 10 and 11) and the match of length 3
// (symbol 256, code 0), with a position code of one symbol, 0 (distance
// 1): the symbols 'a', match, 'b' give "aaaab".
std::string matchBlock() {
    LzhBitWriter w;
    w.put(3, 16);  // three symbols
    // Code-length code, 5 lengths: symbol 2 length 1 (code 0), symbols 3
    // and 4 length 2 (codes 10, 11); after the third length, a run of 0
    // zero lengths.
    w.put(5, 5).put(0, 3).put(0, 3).put(1, 3).put(0, 2).put(2, 3).put(2, 3);
    // Literal/length code, 257 lengths: 97 zeros (symbol 2, 20 + 77),
    // 'a' and 'b' length 2 (symbol 4 each), 157 zeros (symbol 2, 20 +
    // 137), symbol 256 length 1 (symbol 3).
    w.put(257, 9).put(0b0, 1).put(77, 9).put(0b11, 2).put(0b11, 2).put(0b0, 1).put(137, 9).put(0b10, 2);
    w.put(0, 4).put(0, 4);  // position code: its one symbol 0
    w.put(0b10, 2).put(0b0, 1).put(0b11, 2);  // 'a', match (no position bits), 'b'
    return w.bytes();
}

class Lh5Test : public ::testing::Test {
protected:
    test::TempDir root;
    const std::string target = platform::toSystemPath(root / "out");

    // Extracts one level 0 member "m" of these data, stated size and CRC.
    LzhExtraction extract(const std::string& data, std::uint32_t size, std::uint16_t crc) {
        const test::LzhMember m{0, "-lh5-", "m", "", data, size, crc};
        return extractLzh(test::lzhArchive({m}), target);
    }
};

TEST_F(Lh5Test, BlocksDecodeToTheirBytes) {
    LzhBitWriter twoBlocks;
    putOneSymbolBlock(twoBlocks, 2, 'x');
    putOneSymbolBlock(twoBlocks, 2, 'y');
    const struct {
        const char* what;
        std::string data;
        std::string expected;
    } cases[] = {
        {"tables of one symbol read no bits", oneSymbolBlock(5, 'z'), "zzzzz"},
        {"a position table of one symbol reads no position bits", matchBlock(), "aaaab"},
        {"a match reaching past the stated size stops there", matchBlock(), "aaa"},
        {"a second block after the first one's count", twoBlocks.bytes(), "xxyy"},
        {"matches from before the first byte copy the window's zeros",
         oneSymbolBlock(1, 256 + 5 - 3, 0, 3) + std::string(1, '\0'), std::string(5, '\0')},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(root / "out");
        const LzhExtraction x =
            extract(c.data, static_cast<std::uint32_t>(c.expected.size()), crc16(c.expected));
        EXPECT_EQ(x.error, "");
        EXPECT_EQ(test::readHostFile(root / "out/m"), c.expected);
    }
}

TEST_F(Lh5Test, DamagedBlocksGiveTheirCodeAndNoFile) {
    LzhBitWriter oversubscribed;  // three codes of length 1
    oversubscribed.put(1, 16).put(3, 5).put(1, 3).put(1, 3).put(1, 3).put(0, 2);
    LzhBitWriter tooLong;  // a length of 7 + 10 = 17
    tooLong.put(1, 16).put(1, 5).put(7, 3).put(0x3FF, 10).put(0, 1);
    LzhBitWriter gap;  // only symbol 2 has a code (0); the bits 1... match none
    gap.put(1, 16).put(3, 5).put(0, 3).put(0, 3).put(1, 3).put(0, 2).put(1, 9).put(0xFF, 8);
    LzhBitWriter literalCount;  // 511 literal lengths for 510 symbols
    literalCount.put(1, 16).put(0, 5).put(0, 5).put(511, 9);
    const std::string good = oneSymbolBlock(5, 'z');
    const struct {
        const char* what;
        std::string data;
        std::uint16_t crc;
        const char* code;
    } cases[] = {
        {"the code-length code's one symbol is 19", oneSymbolBlock(5, 'z', 19), 0, kErrLzhLengthSymbol},
        {"the position code's one symbol is 15", oneSymbolBlock(5, 'z', 0, 15), 0, kErrLzhTableSize},
        {"the literal code's one symbol is 510", oneSymbolBlock(5, 510), 0, kErrLzhTableSize},
        {"more literal lengths than symbols", literalCount.bytes(), 0, kErrLzhTableSize},
        {"more codes than the lengths allow", oversubscribed.bytes(), 0, kErrLzhOversubscribed},
        {"a code length above 16", tooLong.bytes(), 0, kErrLzhCodeLength},
        {"bits in the gap of an incomplete code", gap.bytes(), 0, kErrNoCode},
        {"data that end before the stated size", good.substr(0, 3), crc16("zzzzz"), kErrSize},
        {"data that do not match their CRC-16", good, static_cast<std::uint16_t>(crc16("zzzzz") ^ 1), kErrCrc},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const LzhExtraction x = extract(c.data, 5, c.crc);
        EXPECT_EQ(x.error, c.code);
        EXPECT_TRUE(x.written.empty());
        EXPECT_TRUE(std::filesystem::is_empty(root / "out")) << "no file and no temporary";
    }
}

}  // namespace

// The piece table read from its Clx: property blocks before it, and the
// forms that are no piece table at all.
#include "word97_builder.h"

#include "convert/word/piece_table.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using convert::word::ReadWordPieceTable;
using word_test::putU16;
using word_test::putU32;

// A piece block of `pieces` (positions 0, 10, 20, ...) at the end of `clx`.
std::string withPieceBlock(std::string clx, int pieces, std::uint32_t size = 0) {
    // A type byte, a four-byte size, one position more than there are pieces, then eight-byte
    // descriptors: 4 + 12 * pieces bytes after the size. A non-zero `size` replaces only the
    // stored number, not the data.
    clx.push_back(2);
    putU32(clx, clx.size(), size ? size : static_cast<std::uint32_t>(4 + 12 * pieces));
    for (int k = 0; k <= pieces; ++k) putU32(clx, clx.size(), static_cast<std::uint32_t>(10 * k));
    for (int k = 0; k < pieces; ++k) {
        putU16(clx, clx.size(), 0);
        // Bit 30 marks single-byte text, whose offset is half the rest: piece 1 stores 0x814 and
        // so starts at 0x40A.
        putU32(clx, clx.size(), static_cast<std::uint32_t>(0x40000800 + 20 * k));
        putU16(clx, clx.size(), 0);
    }
    return clx;
}

TEST(PieceTable, PropertyBlocksBeforeTheTableAreSkipped) {
    // Two property blocks, of 5 bytes and of none, each behind a 0x01 and a two-byte length, put
    // the table at offset 11.
    const std::string clx = withPieceBlock(std::string("\x01\x05\x00" "abcde" "\x01\x00\x00", 11), 2);
    const auto pieces = ReadWordPieceTable(clx, 0, 100);
    ASSERT_TRUE(pieces);
    ASSERT_EQ(pieces->size(), 2u);
    EXPECT_EQ((*pieces)[1].cpStart, 10);
    EXPECT_EQ((*pieces)[1].cpEnd, 20);
    EXPECT_TRUE((*pieces)[1].singleByte());
    EXPECT_EQ((*pieces)[1].streamOffset(), 0x400u + 10);
}

// Each case breaks one rule. The second states 33 bytes, which leaves 29 after the first 4, no
// multiple of 12; the third states 2404 where 28 follow.
TEST(PieceTable, AreNoneWhenTheBlocksSayOtherwise) {
    const struct {
        const char* what;
        std::string clx;
    } cases[] = {
        {"another block type", "\x03" + withPieceBlock("", 1)},
        {"a size of no whole pieces", withPieceBlock("", 2, 4 + 12 * 2 + 5)},
        {"a size past the data", withPieceBlock("", 2, 4 + 12 * 200)},
        {"a first position other than 0", [] {
             std::string clx = withPieceBlock("", 1);
             // Offset 5, past the type byte and the size, holds the first position.
             putU32(clx, 5, 3);
             return clx;
         }()},
        {"a property block running off the end", std::string("\x01\xFF\x7F", 3)},
    };
    for (const auto& k : cases) EXPECT_FALSE(ReadWordPieceTable(k.clx, 0, 100)) << k.what;
}

TEST(PieceTable, EndsAtADescriptorOfPositionZeroOrMarkedFFFF) {
    std::string zero = withPieceBlock("", 3);
    // With 3 pieces the four positions end at 21, so the second descriptor starts at 29 and its
    // value at 31. The intact third piece must not be read either.
    putU32(zero, 5 + 4 * 4 + 8 + 2, 0);
    std::string marked = withPieceBlock("", 3);
    putU16(marked, 5 + 4 * 4 + 8, 0xFFFF);
    for (const std::string& clx : {zero, marked}) {
        const auto pieces = ReadWordPieceTable(clx, 0, 100);
        ASSERT_TRUE(pieces);
        EXPECT_EQ(pieces->size(), 1u);
    }
}

// Pieces beyond the capacity are dropped without failing the read.
TEST(PieceTable, HoldsNoMoreThanItsCapacity) {
    const auto pieces = ReadWordPieceTable(withPieceBlock("", 5), 0, 3);
    ASSERT_TRUE(pieces);
    EXPECT_EQ(pieces->size(), 3u);
}

}  // namespace

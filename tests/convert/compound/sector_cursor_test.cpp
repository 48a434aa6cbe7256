// The sector cursor over a stream's chain: byte steps and skips across
// sector ends, a chain that stops (it goes on in file order and says why),
// and seeks by stream offset.
#include "convert/compound/sector_cursor.h"

#include <gtest/gtest.h>

namespace {

using namespace convert::compound;

constexpr std::uint32_t kEndMark = 0xFFFE;

class SectorCursor : public ::testing::Test {
protected:
    convert::Conversion c;

    void SetUp() override {
        c.cfb.sector_count = 20;
        c.read_size = 21 * kSectorBytes;
        c.cfb.fat_copy.assign(kFatEntries, 0);
        // A stream over sectors 1, 5, 2, then its end; sector 3 links out of the file.
        link(1, 5);
        link(5, 2);
        link(2, kEndMark);
        link(3, 40);
    }
    void link(std::uint32_t from, std::uint32_t to) { c.cfb.fat_copy[from] = to; }
    // The cursor at byte `off` of sector `sector`.
    void at(int sector, int off) {
        c.cfb.cur_sector = sector;
        c.cfb.sector_off = off;
        c.read_pos = (sector + 1) * kSectorBytes + off;
        c.read_stop = 0;
    }
    void expectAt(int sector, int off, int stop) {
        EXPECT_EQ(c.cfb.cur_sector, sector);
        EXPECT_EQ(c.cfb.sector_off, off);
        EXPECT_EQ(c.read_stop, stop);
    }
};

TEST_F(SectorCursor, TheLastByteOfASectorLeadsToTheNextInTheChain) {
    at(1, 510);
    CfbNextByte(c);
    EXPECT_EQ(c.read_pos, 2 * kSectorBytes + 511) << "inside the sector the byte after";
    expectAt(1, 511, 0);
    CfbNextByte(c);
    EXPECT_EQ(c.read_pos, 6 * kSectorBytes);
    expectAt(5, 0, 0);
    EXPECT_EQ(c.cfb.prev_sector, 1);
}

TEST_F(SectorCursor, AChainThatStopsGoesOnWithTheNextSectorInTheFileAndSaysWhy) {
    at(2, 511);
    CfbNextByte(c);
    EXPECT_EQ(c.read_pos, 4 * kSectorBytes) << "where sector 3 begins";
    expectAt(3, 0, 2);  // the end mark
    at(3, 511);
    CfbNextByte(c);
    EXPECT_EQ(c.read_pos, 5 * kSectorBytes);
    expectAt(4, 0, 1);  // a sector outside the file
    at(0, 511);
    c.cfb.fat_copy.clear();
    CfbNextByte(c);
    EXPECT_EQ(c.read_pos, 1 * kSectorBytes) << "no table: every sector is followed by sector 0";
    expectAt(0, 0, 0);
}

TEST_F(SectorCursor, SkipsCrossSectorsAlongTheChain) {
    struct Case {
        int sector, off, n;
        int sector2, off2, stop;
    };
    const Case cases[] = {
        {1, 100, 411, 1, 511, 0},        // to the sector's last byte
        {1, 100, 412, 5, 0, 0},          // exactly to its end: one chain step
        {1, 100, 412 + 512, 2, 0, 0},    // a whole sector more
        {1, 0, 1000, 5, 488, 0},
        {1, 300, 212 + 512 + 30, 2, 30, 0},
        {1, 0, 512 * 3 + 7, 3, 0, 2},    // the chain ends: stopped at the next sector
        {5, 0, 0, 5, 0, 0},
    };
    for (const Case& k : cases) {
        at(k.sector, k.off);
        CfbSkip(c, k.n);
        SCOPED_TRACE(k.n);
        expectAt(k.sector2, k.off2, k.stop);
        EXPECT_EQ(c.read_pos, (k.sector2 + 1) * kSectorBytes + k.off2);
    }
}

TEST_F(SectorCursor, ASkipStopsAtTheEndOfTheData) {
    c.read_size = 3 * kSectorBytes;
    at(1, 0);
    CfbSkip(c, 100000);
    EXPECT_EQ(c.cfb.cur_sector, 5) << "one chain step, then the data ends";
    EXPECT_EQ(c.read_pos, 6 * kSectorBytes);
}

TEST_F(SectorCursor, ASkipAlongALoopingChainEndsWithItsCount) {
    link(6, 7);
    link(7, 6);
    at(6, 0);
    CfbSkip(c, 512 * 1001 + 5);
    expectAt(7, 5, 0);
}

TEST_F(SectorCursor, SeeksByStreamOffset) {
    struct Case {
        int offset, startPos;
        int sector, off;
    };
    const Case cases[] = {
        {1000, 2 * 512, 5, 488},     // sector 1 then sector 5
        {100, 2 * 512, 1, 100},
        {512 * 2 + 3, 2 * 512, 2, 3},
        {512 * 3, 2 * 512, 0, 0},    // past the end mark: sector 0
        {512 * 4 + 9, 0, 2, 9},      // before sector 1: two sectors in file order, then 1, 5, 2
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.offset);
        CfbSeek(c, k.offset, k.startPos);
        EXPECT_EQ(c.cfb.cur_sector, k.sector);
        EXPECT_EQ(c.cfb.sector_off, k.off);
        EXPECT_EQ(c.read_pos, (k.sector + 1) * kSectorBytes + k.off);
    }
}

}  // namespace

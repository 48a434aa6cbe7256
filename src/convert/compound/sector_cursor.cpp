#include "convert/compound/sector_cursor.h"

#include <algorithm>
#include <cstddef>

namespace convert::compound {

namespace {

constexpr std::uint32_t kSeekMask = 0xFFFFFF;
// The first two sectors of a stream that starts at the file's first
// sector are taken in file order: the seek does not ask the table there.
constexpr int kUnchainedSteps = 2;

std::uint32_t nextSector(const CompoundFile& f, int sector) {
    const auto at = static_cast<std::size_t>(sector);
    return sector >= 0 && at < f.fat_copy.size() ? f.fat_copy[at] : 0;
}

// From the end of the current sector to the start of the next one in the
// chain, or on to the following sector in the file when the chain stops.
void chainStep(Conversion& c) {
    CompoundFile& f = c.cfb;
    f.sector_off = 0;
    f.prev_sector = f.cur_sector;
    const std::uint32_t next = nextSector(f, f.cur_sector);
    if (next < kFirstMark && next < static_cast<std::uint32_t>(std::max(f.sector_count, 0))) {
        f.cur_sector = static_cast<int>(next);
        c.read_pos = (f.cur_sector + 1) * kSectorBytes;
        return;
    }
    c.read_stop = next >= kFirstMark ? 2 : 1;
    f.cur_sector = f.prev_sector + 1;
}

bool skipStops(const Conversion& c) { return c.read_stop != 0 || c.read_pos >= c.read_size; }

}  // namespace

void CfbNextByte(Conversion& c) {
    ++c.read_pos;
    if (++c.cfb.sector_off >= kSectorBytes) chainStep(c);
}

void CfbSkip(Conversion& c, int n) {
    CompoundFile& f = c.cfb;
    n = std::max(n, 0);
    const int rest = kSectorBytes - f.sector_off;
    if (n < rest) {
        c.read_pos += n;
        f.sector_off += n;
        return;
    }
    n -= rest;
    c.read_pos += rest;
    chainStep(c);
    for (; n >= kSectorBytes; n -= kSectorBytes) {
        if (skipStops(c)) return;
        c.read_pos += kSectorBytes;
        chainStep(c);
    }
    if (skipStops(c)) return;
    c.read_pos += n;
    f.sector_off = n;
}

void CfbSeek(Conversion& c, int offset, int startPos) {
    CompoundFile& f = c.cfb;
    offset = std::max(offset, 0);
    int steps = offset / kSectorBytes;
    f.sector_off = offset % kSectorBytes;
    int sector = startPos / kSectorBytes - 1;
    if (sector < 1 && steps > kUnchainedSteps) {
        sector += kUnchainedSteps;
        steps -= kUnchainedSteps;
    }
    if (sector >= static_cast<int>(kFirstMark)) sector = 0;
    for (; steps > 0; --steps) {
        const std::uint32_t next = nextSector(f, sector) & kSeekMask;
        if (next >= kFirstMark) {
            sector = 0;
            break;
        }
        sector = static_cast<int>(next);
    }
    f.cur_sector = sector;
    c.read_pos = (sector + 1) * kSectorBytes + f.sector_off;
}

}  // namespace convert::compound

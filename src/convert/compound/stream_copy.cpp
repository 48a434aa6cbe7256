// Gathering the streams: each stream of the table is copied sector by
// sector along its chain into in_buf, one after another from offset 512
// on, until the read limit; a stream kept in the mini stream is copied
// from there by its mini sectors and padded to a whole sector. Big
// streams in the first 4096 bytes of the file go on with the next sector
// where their link is broken or ends.
#include "convert/compound/mini_stream.h"
#include "convert/compound/reader_steps.h"

#include <algorithm>
#include <limits>

namespace convert::compound {

namespace {

constexpr std::int64_t kLinkedZone = 4096;
constexpr std::int64_t kLimitSpare = 99000;
constexpr int kSummarySectors = 4;
constexpr std::int64_t kTailBytes = 8192;
constexpr std::size_t kTailSearchFrom = 8189;
constexpr std::string_view kStringVector("\x1E\x10\x00\x00", 4);

// The sector after `sector`, or kFirstMark at the chain's end; a link to
// a sector outside the file is refused.
std::uint32_t followLink(const CompoundFile& f, const CompoundInput& in, std::uint32_t sector) {
    const std::uint32_t next = fatEntry(f, sector);
    const bool ordinary = next < kFirstMark;
    if (ordinary && in.holds(next)) return next;
    if (sectorPosition(sector) < kLinkedZone) return in.holds(sector + 1) ? sector + 1 : kFirstMark;
    if (ordinary) refuseFile();
    return kFirstMark;
}

// One stream from file position `position` to in_buf at `out`; the
// offset after it.
std::int64_t copyStream(Conversion& c, const CompoundInput& in, int position, std::int64_t out, int maxSectors) {
    ChainGuard guard(in);
    std::uint32_t sector = static_cast<std::uint32_t>(position / kSectorBytes - 1);
    for (int copied = 0; copied < maxSectors; ++copied) {
        guard.visit(sector);
        ensureRoom(c, static_cast<std::size_t>(out) + kSectorBytes);
        const std::size_t got = in.readSector(sector, c.in_buf.data() + out);
        const std::uint32_t next = followLink(c.cfb, in, sector);
        out += kSectorBytes;
        if (next >= kFirstMark || got != kSectorBytes || out >= in.length || out >= c.readLimit) break;
        sector = next;
    }
    return out;
}

}  // namespace

void findSheetNameBlock(Conversion& c, const CompoundInput& in) {
    int* pos = stream_pos(c.cells);
    if (pos[kDocSummary] > 0 && pos[kDocSummary] <= c.read_size) return;
    std::int64_t start = in.length / kSectorBytes * kSectorBytes - kTailBytes;
    if (start < 0) start = kSectorBytes;
    ensureRoom(c, kTailBytes);
    const std::size_t got = in.read(start, c.in_buf.data(), kTailBytes);
    const std::string_view tail(c.in_buf.data(), got);
    const std::size_t found = tail.substr(0, kTailSearchFrom + kStringVector.size() - 1).rfind(kStringVector);
    if (found != std::string_view::npos)
        start = std::max<std::int64_t>((start + static_cast<std::int64_t>(found)) / kSectorBytes * kSectorBytes, kSectorBytes);
    pos[kSheetNameBlock] = static_cast<int>(start);
}

void copyStreams(Conversion& c, const CompoundInput& in, const MiniStream& mini) {
    int* pos = stream_pos(c.cells);
    std::int64_t out = kSectorBytes;
    // The streams take about the file's length: room for it at once spares
    // in_buf the copies of growing by doubling.
    c.in_buf.reserve(static_cast<std::size_t>(std::max<std::int64_t>(std::min(in.length, c.readLimit), 0)) + kSectorBytes);
    for (int k = 0; k < kStreamEntries && out < c.readLimit + kLimitSpare; ++k) {
        if (pos[k] <= 0) continue;
        const int position = pos[k];
        pos[k] = static_cast<int>(out);
        if (mini.entries[static_cast<std::size_t>(k)])
            out = mini.copy(c, in, static_cast<std::uint32_t>(position / kSectorBytes - 1), out);
        else
            out = copyStream(c, in, position, out, k == kDocSummary ? kSummarySectors : std::numeric_limits<int>::max());
    }
    // The tail block repeats sectors of the workbook, so a file within the
    // limit can gather more than its length: only a longer file is cut.
    if (out >= c.readLimit && c.readLimit < in.length) c.data_cut = true;
    c.cfb.dataSector = pos[kDataStream] / kSectorBytes - 1;
}

}  // namespace convert::compound

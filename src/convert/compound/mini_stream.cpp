/*
 * Builds the lookup tables for 64-byte mini sectors and copies small streams out through them. The
 * constructor follows two chains in the FAT copy, so copyFat has to run first: one yields m_fat,
 * the other m_container. Later, copy walks m_fat and asks position where each mini sector lies in
 * the file. Broken links and short reads leave through refuseFile's exception.
 */
#include "convert/compound/mini_stream.h"

namespace convert::compound {

namespace {

constexpr std::size_t kFirstMiniFatSector = 0x3C;
constexpr std::size_t kMiniFatSectors = 0x40;
constexpr std::size_t kStartSector = 0x74;
constexpr std::size_t kStreamSize = 0x78;
// Mini FAT entries keep all 32 bits, so their marks are compared at full width, unlike those in
// the FAT copy.
constexpr std::uint32_t kFirstMiniMark = 0xFFFFFFFC;
constexpr int kMiniPerSector = kSectorBytes / MiniStream::kMiniBytes;

// Up to `count` sectors of the chain from `first`; a loop or a link to a
// sector outside the file is refused.
std::vector<std::uint32_t> chainSectors(const Conversion& c, const CompoundInput& in, std::uint32_t first, std::uint32_t count) {
    std::vector<std::uint32_t> sectors;
    ChainGuard guard(in);
    // The mask lets a 32-bit end mark from the header, 0xFFFFFFFE, compare like the 16-bit marks
    // in the table.
    for (std::uint32_t sector = first; sectors.size() < count && (sector & 0xFFFF) < kFirstMark; sector = fatEntry(c.cfb, sector)) {
        if (!in.holds(sector)) refuseFile();
        guard.visit(sector);
        sectors.push_back(sector);
    }
    return sectors;
}

}  // namespace

MiniStream::MiniStream(const Conversion& c, const CompoundInput& in, std::string_view header, std::string_view rootEntry) {
    const std::uint32_t first = u32At(header, kFirstMiniFatSector);
    if ((first & 0xFFFF) >= kFirstMark) return;
    const std::int64_t sectorsInFile = in.length / kSectorBytes;
    const std::uint32_t fatSectors = static_cast<std::uint32_t>(std::min<std::int64_t>(u32At(header, kMiniFatSectors), sectorsInFile));
    std::vector<char> sector(kSectorBytes);
    for (const std::uint32_t s : chainSectors(c, in, first, fatSectors)) {
        if (in.readSector(s, sector.data()) != kSectorBytes) refuseFile();
        for (int i = 0; i < kSectorBytes / 4; ++i) m_fat.push_back(u32At(std::string_view(sector.data(), sector.size()), static_cast<std::size_t>(i) * 4));
    }
    const std::uint32_t rootSize = u32At(rootEntry, kStreamSize);
    // The 64-bit sum keeps a size near 4 GB from wrapping; 1000 bytes give 1511 / 512 = 2 sectors.
    const std::uint32_t containerSectors = static_cast<std::uint32_t>((std::int64_t{rootSize} + kSectorBytes - 1) / kSectorBytes);
    m_container = chainSectors(c, in, u24At(rootEntry, kStartSector), containerSectors);
}

std::int64_t MiniStream::position(std::uint32_t miniSector) const {
    // Mini sector 10 lies in m_container[1], 128 bytes in.
    return sectorPosition(m_container[miniSector / kMiniPerSector]) + (miniSector % kMiniPerSector) * kMiniBytes;
}

std::int64_t MiniStream::copy(Conversion& c, const CompoundInput& in, std::uint32_t first, std::int64_t out) const {
    std::vector<bool> seen(sectorCount(), false);
    for (std::uint32_t m = first; m < kFirstMiniMark && out < c.readLimit; m = m_fat[m]) {
        // The has test comes first because it bounds the index into seen, m_fat and m_container.
        if (!has(m) || seen[m]) refuseFile();
        seen[m] = true;
        ensureRoom(c, static_cast<std::size_t>(out) + kMiniBytes);
        if (in.read(position(m), c.in_buf.data() + out, kMiniBytes) != kMiniBytes) refuseFile();
        out += kMiniBytes;
    }
    // The tail is zeroed because in_buf may still hold earlier bytes there: out = 704 gives end =
    // 1024 and 320 zero bytes.
    const std::int64_t end = (out + kSectorBytes - 1) / kSectorBytes * kSectorBytes;
    ensureRoom(c, static_cast<std::size_t>(end));
    std::fill(c.in_buf.begin() + out, c.in_buf.begin() + end, '\0');
    return end;
}

}  // namespace convert::compound

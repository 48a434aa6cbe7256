// The copy of the sector allocation table. The header lists the first
// 109 FAT sectors; further ones are listed in a chain of list sectors
// (127 numbers and the next list sector each). A list ends at a number
// whose second byte is 0xFF (a free or end mark). Only the low 16 bits of
// each entry are kept, so the marks keep their 16-bit form.
#include "convert/compound/reader_steps.h"

#include <array>

namespace convert::compound {

namespace {

constexpr std::size_t kHeaderFatList = 0x4C;
constexpr std::size_t kHeaderListSector = 0x44;
constexpr std::size_t kNoFatMark = 0x4E;  // a free mark as the first FAT sector: no table
constexpr int kHeaderFatSectors = 109;
constexpr int kListNumbers = 127;
constexpr std::size_t kListNext = 0x1FC;
constexpr int kEntriesPerFatSector = kSectorBytes / 4;
constexpr int kMaxFatSectors = kFatEntries / kEntriesPerFatSector;
constexpr std::uint32_t kEndOfChain = 0xFFFE;

bool endsList(std::uint32_t number) { return (number >> 8 & 0xFF) == 0xFF; }

class FatCopy {
public:
    FatCopy(CompoundFile& f, const CompoundInput& in) : m_f(f), m_in(in) {}
    // False once the list has ended or the table is full.
    bool add(std::uint32_t number);
    void readListSectors(std::uint32_t first);

private:
    CompoundFile& m_f;
    const CompoundInput& m_in;
    int m_count = 0;
};

// The i-th FAT sector's entries; one outside the file leaves them as
// they were.
bool FatCopy::add(std::uint32_t number) {
    if ((m_count > 0 && endsList(number)) || m_count >= kMaxFatSectors) return false;
    std::array<char, kSectorBytes> sector{};
    if (m_in.readSector(number & 0xFFFF, sector.data()) == kSectorBytes) {
        const std::string_view bytes(sector.data(), sector.size());
        for (int j = 0; j < kEntriesPerFatSector; ++j)
            m_f.fat_copy[static_cast<std::size_t>(m_count * kEntriesPerFatSector + j)] = u16At(bytes, static_cast<std::size_t>(j) * 4);
    }
    ++m_count;
    return true;
}

void FatCopy::readListSectors(std::uint32_t first) {
    ChainGuard guard(m_in);
    std::array<char, kSectorBytes> list{};
    for (std::uint32_t at = first; !endsList(at); at = u32At(std::string_view(list.data(), list.size()), kListNext) & 0xFFFF) {
        guard.visit(at);
        if (m_in.readSector(at, list.data()) != kSectorBytes) return;
        const std::string_view bytes(list.data(), list.size());
        for (int i = 0; i < kListNumbers; ++i)
            if (!add(u32At(bytes, static_cast<std::size_t>(i) * 4))) return;
    }
}

}  // namespace

bool copyFat(Conversion& c, const CompoundInput& in, std::string_view header) {
    CompoundFile& f = c.cfb;
    f.fat_copy.assign(kFatEntries, 0);
    f.fatCopied = true;
    if (byteAt(header, kNoFatMark) == 0xFF) {
        // Every sector is followed by the next, the last one in the file
        // by the end mark.
        for (std::uint32_t n = 0; n < static_cast<std::uint32_t>(std::min(f.sector_count, kFatEntries)); ++n)
            f.fat_copy[n] = in.holds(n + 1) ? n + 1 : kEndOfChain;
        return false;
    }
    FatCopy copy(f, in);
    for (int i = 0; i < kHeaderFatSectors; ++i)
        if (!copy.add(u32At(header, kHeaderFatList + static_cast<std::size_t>(i) * 4))) return true;
    copy.readListSectors(u32At(header, kHeaderListSector) & 0xFFFF);
    return true;
}

}  // namespace convert::compound

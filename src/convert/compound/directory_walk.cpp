// The directory walk: the entries in file order from entry 1 on, each
// recognised by the low bytes of its name's characters 1, 2 and 4, which
// tell the streams the converters read. It reads at most 100 entries,
// and after the main stream was chosen at most 80 further WordDocument
// entries (each gives 100 more).
#include "convert/compound/mini_stream.h"
#include "convert/compound/reader_steps.h"

#include "convert/file_kind.h"

#include <climits>

namespace convert::compound {

namespace {

constexpr std::size_t kStartSector = 0x74;
constexpr std::size_t kStreamSize = 0x78;
constexpr int kWalkEntries = 100;
constexpr int kFurtherWordEntries = 80;
constexpr std::uint32_t kSummaryStreamBytes = 4096;  // a summary kept in the big sectors
constexpr std::uint32_t kPowerPointRootStart = 3;
// The size given to the root's own stream: the container lies in the big
// sectors whatever its size.
constexpr std::uint32_t kBigStream = 0xFFFFFFFF;

class DirectoryWalk {
public:
    DirectoryWalk(Conversion& c, const CompoundInput& in, MiniStream& mini) : m_c(c), m_in(in), m_mini(mini), m_pos(stream_pos(c.cells)) {}
    std::uint32_t run(std::uint32_t firstSector);

private:
    bool nextSector();
    // False once the walk has seen enough.
    bool examine(std::string_view entry, int index);
    void take(int slot, std::uint32_t sector, std::string_view entry);
    void chooseMain(std::uint32_t sector, std::uint32_t size) {
        m_main = sector;
        m_mainSize = size;
        m_chosen = true;
    }

    Conversion& m_c;
    const CompoundInput& m_in;
    MiniStream& m_mini;
    int* m_pos;
    std::uint32_t m_sector = 0;
    std::uint32_t m_main = 0;
    std::uint32_t m_mainSize = kBigStream;
    bool m_chosen = false;
    int m_count = 0;
    int m_furtherWords = 0;
};

// A stream that claims more bytes than the file holds is refused.
void checkSize(std::string_view entry, const CompoundInput& in) {
    if (u32At(entry, kStreamSize) > in.length) refuseFile();
}

// A stream whose first sector lies outside the file, or outside the mini
// stream for a small one, counts as not found. A small stream's position
// names its first mini sector as a big one's names its sector.
void DirectoryWalk::take(int slot, std::uint32_t sector, std::string_view entry) {
    checkSize(entry, m_in);
    const bool mini = m_mini.keeps(u32At(entry, kStreamSize));
    const bool found = (mini ? m_mini.has(sector) : m_in.holds(sector)) && sectorPosition(sector) <= INT_MAX;
    m_mini.entries[static_cast<std::size_t>(slot)] = found && mini;
    m_pos[slot] = found ? static_cast<int>(sectorPosition(sector)) : 0;
}

bool DirectoryWalk::examine(std::string_view entry, int index) {
    const unsigned first = byteAt(entry, 0), second = byteAt(entry, 2);
    const std::uint32_t start = u24At(entry, kStartSector), start16 = u16At(entry, kStartSector);
    if (first == 0x05 && second == 'D') {
        if ((u32At(entry, kStreamSize) & 0xFFFF) == kSummaryStreamBytes && start != 0) take(kDocSummary, start, entry);
    } else if (first == 'P' && (second == 'o' || second == 'P')) {
        if (m_c.doc_kind == kKindPowerPoint) {
            checkSize(entry, m_in);
            if (m_c.cfb.rootStart == kPowerPointRootStart && start16 == 0)
                chooseMain(kPowerPointRootStart, kBigStream);
            else
                chooseMain(start16, u32At(entry, kStreamSize));
        }
    } else if (first == 'P' && second == 'i') {
        take(kPictures, start, entry);
    } else if (first == 'W' && second == 'o') {
        checkSize(entry, m_in);
        if (!m_chosen) {
            chooseMain(start16, u32At(entry, kStreamSize));
        } else {
            m_count = 0;
            if (++m_furtherWords >= kFurtherWordEntries) return false;
        }
    } else if (first == 'O' && second == 'b' && index == 1) {
        m_main = static_cast<std::uint32_t>(m_c.cfb.rootStart);
        m_mainSize = kBigStream;
    } else if (first == 'D' && second == 'a') {
        take(kDataStream, start16, entry);
    } else if (first == '1' && second == 'T') {
        take(kTable1, start, entry);
    } else if (first == '0' && second == 'T') {
        take(kTable0, start, entry);
    }
    return ++m_count < kWalkEntries;
}

// The directory's next sector into in_buf at 0; false at the chain's end.
bool DirectoryWalk::nextSector() {
    const std::uint32_t next = nextDirectorySector(m_c.cfb, m_sector);
    if (next == 0 || next >= static_cast<std::uint32_t>(m_c.cfb.sector_count)) return false;
    m_sector = next;
    return m_in.readSector(m_sector, m_c.in_buf.data()) == kSectorBytes;
}

std::uint32_t DirectoryWalk::run(std::uint32_t firstSector) {
    m_sector = firstSector;
    if (m_in.readSector(m_sector, m_c.in_buf.data()) != kSectorBytes) refuseFile();
    const std::string_view sector(m_c.in_buf.data(), kSectorBytes);
    m_c.cfb.rootStart = static_cast<int>(u16At(sector, kStartSector));
    m_main = u16At(sector, kEntryBytes + kStartSector);
    m_mainSize = u32At(sector, kEntryBytes + kStreamSize);
    for (int index = 1, slot = 1;; ++index, ++slot) {
        if (slot == kEntriesPerSector) {
            if (!nextSector()) break;
            slot = 0;
        }
        if (!examine(sector.substr(static_cast<std::size_t>(slot) * kEntryBytes, kEntryBytes), index)) break;
    }
    m_mini.entries[kMainStream] = m_mini.keeps(m_mainSize);
    return m_main;
}

}  // namespace

std::uint32_t walkDirectory(Conversion& c, const CompoundInput& in, std::uint32_t firstSector, MiniStream& mini) {
    for (int k = 0; k < kStreamEntries; ++k) stream_pos(c.cells)[k] = 0;
    const std::uint32_t main = DirectoryWalk(c, in, mini).run(firstSector);
    c.read_stop = 0;
    return main;
}

}  // namespace convert::compound

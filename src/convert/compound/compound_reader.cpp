#include "convert/compound/compound_reader.h"

#include "convert/compound/mini_stream.h"
#include "convert/compound/reader_steps.h"
#include "convert/file_kind.h"

#include <algorithm>
#include <array>
#include <climits>
#include <new>

namespace convert::compound {

namespace {

constexpr std::size_t kSectorShift = 0x1E;
constexpr std::uint32_t kSupportedShift = 9;  // 512-byte sectors
constexpr std::size_t kFirstDirectorySector = 0x30;
constexpr std::size_t kScratchEnd = kDirectoryScratch + 2 * kSectorBytes;
constexpr std::size_t kMainHeadBytes = 4;
constexpr std::size_t kWordMarkAt = 512;
constexpr std::size_t kGrownPlaneSpare = 90;
constexpr int kGrowTextSite = 6;
constexpr int kGrowGridSite = 7;
constexpr int kInBufSite = 2;

bool isCompoundKind(int kind) {
    return kind == kKindPowerPoint || kind == kKindWord || kind == kKindExcel || kind == kKindRichTextWord ||
           kind == kKindMail || kind == kKindUnknown;
}

// The kind the directory's names give a kind-99 file: entries 1 to 3 of
// its first sector and the entry after that sector in the file image.
// Each name test is tried on all four before the next one.
int kindByStreamNames(std::string_view in) {
    if (!isRootEntry(in, kDirectoryScratch)) return kKindUnknown;
    struct Test {
        unsigned first, fourth;
        int kind;
        bool firstEntryOnly;
    };
    static constexpr Test kTests[] = {
        {'B', 'k', kKindExcel, false},       // Book
        {'W', 'k', kKindExcel, false},       // Workbook
        {'W', 'd', kKindWord, false},        // WordDocument
        {'P', 'e', kKindPowerPoint, false},  // PowerPoint Document
        {'P', 't', kKindPowerPoint, true},   // Pictures
    };
    for (const Test& test : kTests)
        for (int entry = 1; entry <= (test.firstEntryOnly ? 1 : kEntriesPerSector); ++entry) {
            const std::size_t at = kDirectoryScratch + static_cast<std::size_t>(entry) * kEntryBytes;
            if (byteAt(in, at) == test.first && byteAt(in, at + 6) == test.fourth) return test.kind;
        }
    return kKindUnknown;
}

// The bytes the store's tables take now.
std::size_t storeBytes(const CellStore& cells) {
    return cells.textPlanes.size() + cells.gridPlanes.size() + cells.row_buf.size() +
           5 * cells.cell_code.size() * sizeof(int);
}

// The planes at `size` bytes each, their old bytes kept; a table the
// limit or the system refuses ends the reader with the site's code.
void growPlanes(ZeroedTable<std::uint8_t>& planes, int count, int& planeSize, std::size_t size, std::size_t room, int site) {
    const std::size_t oldSize = static_cast<std::size_t>(std::max(planeSize, 0));
    const std::size_t planesCount = static_cast<std::size_t>(std::max(count, 0));
    if (size <= oldSize) return;
    if (size > INT_MAX || planesCount * size > room) throw Refusal{memoryText(site)};
    ZeroedTable<std::uint8_t> grown;
    try {
        grown = ZeroedTable<std::uint8_t>(planesCount * size);
    } catch (const std::bad_alloc&) {
        throw Refusal{memoryText(site)};
    }
    for (std::size_t p = 0; oldSize > 0 && p < planesCount && (p + 1) * oldSize <= planes.size(); ++p)
        std::copy_n(planes.begin() + static_cast<std::ptrdiff_t>(p * oldSize), oldSize, grown.begin() + static_cast<std::ptrdiff_t>(p * size));
    planes.swap(grown);
    planeSize = static_cast<int>(size);
}

// The store was allocated small for an unknown kind: its text planes grow
// to n_tbl + 90 bytes and its grid planes to r_tbl, within the tables'
// memory limit.
void growStore(Conversion& c) {
    CellStore& cells = c.cells;
    const auto room = [&] { return c.tableMemoryLimit - std::min(c.tableMemoryLimit, storeBytes(cells)); };
    growPlanes(cells.textPlanes, cells.planeCount, cells.planeSize,
               static_cast<std::size_t>(std::max(cells.n_tbl, 0)) + kGrownPlaneSpare, room() + cells.textPlanes.size(), kGrowTextSite);
    growPlanes(cells.gridPlanes, cells.gridCount, cells.gridSize, static_cast<std::size_t>(std::max(cells.r_tbl, 0)),
               room() + cells.gridPlanes.size(), kGrowGridSite);
}

class Reader {
public:
    Reader(Conversion& c, const FileReader& read, std::int64_t length)
        : m_c(c), m_in{read, std::clamp<std::int64_t>(length, 0, INT_MAX)} {}
    void run();

private:
    void readHeader();
    std::uint32_t readFirstDirectorySector();
    void placeMainStream(std::uint32_t sector);

    Conversion& m_c;
    CompoundInput m_in;
    std::array<char, kSectorBytes> m_header{};
    MiniStream m_mini;
};

void Reader::readHeader() {
    std::copy_n(m_c.in_buf.begin(), std::min<std::size_t>(m_c.in_buf.size(), kSectorBytes), m_header.begin());
    if (u16At(std::string_view(m_header.data(), m_header.size()), kSectorShift) != kSupportedShift) refuseFile();
}

// The first directory sector into in_buf at 1024, where the kind and FAT
// tests read it; a directory outside the file is refused.
std::uint32_t Reader::readFirstDirectorySector() {
    const std::uint32_t sector = u16At(std::string_view(m_header.data(), m_header.size()), kFirstDirectorySector);
    if (m_in.readSector(sector, m_c.in_buf.data() + kDirectoryScratch) != kSectorBytes) refuseFile();
    return sector;
}

// The main stream's first bytes into in_buf at 0; a mail message reads
// the mini-stream container in place, with the directory beside it.
void Reader::placeMainStream(std::uint32_t sector) {
    int* pos = stream_pos(m_c.cells);
    const bool mini = m_mini.entries[kMainStream];
    if (m_c.kind == kKindMail) sector = static_cast<std::uint32_t>(m_c.cfb.rootStart);
    if (m_c.kind != kKindMail && !(mini ? m_mini.has(sector) : m_in.holds(sector))) refuseFile();
    pos[kMainStream] = static_cast<int>(sectorPosition(sector));
    m_in.read(mini ? m_mini.position(sector) : pos[kMainStream], m_c.in_buf.data(), kMainHeadBytes);
}

void Reader::run() {
    ensureRoom(m_c, kScratchEnd);
    readHeader();
    const std::uint32_t directory = readFirstDirectorySector();
    if (m_c.kind == kKindUnknown) {
        const int kind = kindByStreamNames(m_c.in_buf);
        if (kind == kKindUnknown) return;
        m_c.kind = m_c.doc_kind = kind;
        growStore(m_c);
    }
    if (!isRootEntry(m_c.in_buf, kDirectoryScratch)) refuseFile();
    if (m_c.kind == kKindWord || m_c.kind == kKindRichTextWord)
        m_c.cfb.rootNameMark = std::string_view(m_c.in_buf).substr(kWordMarkAt, 4) == std::string_view("R\0o\0", 4);
    // Without a table the directory's chain is unknown: only the walk's
    // first entries are read.
    const std::string_view header(m_header.data(), m_header.size());
    if (copyFat(m_c, m_in, header)) checkDirectoryTree(m_c, m_in, directory);
    // A message is read in place through its container: only the other
    // kinds gather their small streams from the mini stream.
    if (m_c.kind != kKindMail) m_mini = MiniStream(m_c, m_in, header, std::string_view(m_c.in_buf).substr(kDirectoryScratch, kEntryBytes));
    placeMainStream(walkDirectory(m_c, m_in, directory, m_mini));
    if (m_c.kind == kKindMail) {
        stream_pos(m_c.cells)[kDataStream] = static_cast<int>(sectorPosition(directory));
        // The message is read in place: the file image gets back the
        // sectors the directory test was read over.
        m_in.read(0, m_c.in_buf.data(), std::min(kScratchEnd, m_c.in_buf.size()));
        return;
    }
    const int summary = stream_pos(m_c.cells)[kDocSummary];
    const bool summaryInFile = summary > 0 && summary <= m_c.read_size;
    if (m_c.kind == kKindExcel) findSheetNameBlock(m_c, m_in);
    copyStreams(m_c, m_in, m_mini);
    if (m_c.kind == kKindExcel) readSheetNames(m_c, m_in, summaryInFile);
}

}  // namespace

bool readCompoundFile(Conversion& c, const FileReader& read, std::int64_t length) {
    if (!isCompoundKind(c.kind)) return true;
    const bool unknown = c.kind == kKindUnknown;
    try {
        Reader(c, read, length).run();
        return true;
    } catch (const Refusal& refusal) {
        if (unknown && c.kind == kKindUnknown) return true;
        c.out.pos = 0;
        appendText(c.out, refusal.text);
    } catch (const std::bad_alloc&) {
        c.out.pos = 0;
        appendText(c.out, memoryText(kInBufSite));
    }
    c.read_stop = 0;
    return false;
}

}  // namespace convert::compound

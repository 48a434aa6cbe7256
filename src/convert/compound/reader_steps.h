#pragma once
// The steps of the compound-file reader (compound_reader.h) and what they
// share: the file read at a position, the refusal that ends the reader,
// the guard that bounds every chain walk, and the fields they read.

#include "convert/byte_fields.h"
#include "convert/compound/compound_file.h"
#include "convert/compound/compound_reader.h"

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace convert::compound {

class MiniStream;

// Thrown by a step that cannot go on; the reader writes `text` and ends.
struct Refusal {
    std::string text;
};
// "対応していないOffice形式です": a file the reader cannot follow.
[[noreturn]] void refuseFile();

inline constexpr int kEntryBytes = 128;
inline constexpr int kEntriesPerSector = kSectorBytes / kEntryBytes;
// Where the first directory sector is read for the kind and FAT tests.
inline constexpr std::size_t kDirectoryScratch = 1024;

inline std::int64_t sectorPosition(std::uint32_t sector) { return (std::int64_t{sector} + 1) * kSectorBytes; }


// A directory sector's first entry is the root: "R" and "o" in its name,
// or a name that starts with a zero and then "R".
bool isRootEntry(std::string_view b, std::size_t at);

struct CompoundInput {
    const FileReader& read;
    std::int64_t length;

    bool holds(std::uint32_t sector) const { return sectorPosition(sector) < length; }
    // Sector `sector` into `dst` (512 bytes of room); the number read, 0
    // for a sector outside the file.
    std::size_t readSector(std::uint32_t sector, char* dst) const;

    // The streams run mostly through consecutive sectors: they are read a
    // block of 32 at a time, which spares a seek and a read for each one.
    // A block small beside the file keeps a chain that jumps about cheap.
    static constexpr std::size_t kBlockBytes = 32 * kSectorBytes;
    mutable std::vector<char> block = std::vector<char>(kBlockBytes);
    mutable std::int64_t blockStart = -1;
    mutable std::size_t blockLength = 0;
};

// Makes in_buf at least `size` bytes long.
void ensureRoom(Conversion& c, std::size_t size);

// The sectors of the file one chain has met: a chain that comes back to
// one of them loops and is refused.
class ChainGuard {
public:
    explicit ChainGuard(const CompoundInput& in) : m_seen(static_cast<std::size_t>(std::max<std::int64_t>(in.length, 0) / kSectorBytes), false) {}
    void visit(std::uint32_t sector);

private:
    std::vector<bool> m_seen;
};

// The sector after `sector` in the table, 0 outside it.
std::uint32_t fatEntry(const CompoundFile& f, std::uint32_t sector);
// The directory's next sector: from the table, or the following sector
// past the table's end.
std::uint32_t nextDirectorySector(const CompoundFile& f, std::uint32_t sector);

// The steps, in the reader's order.
// False when the header lists no FAT and the table was made up as one
// chain through the file.
bool copyFat(Conversion& c, const CompoundInput& in, std::string_view header);
void checkDirectoryTree(Conversion& c, const CompoundInput& in, std::uint32_t firstSector);
// Fills the stream table from the directory, and marks in `mini` the
// entries kept in the mini stream; the main stream's sector (a mini
// sector when the main stream is kept there).
std::uint32_t walkDirectory(Conversion& c, const CompoundInput& in, std::uint32_t firstSector, MiniStream& mini);
void findSheetNameBlock(Conversion& c, const CompoundInput& in);
void copyStreams(Conversion& c, const CompoundInput& in, const MiniStream& mini);
void readSheetNames(Conversion& c, const CompoundInput& in, bool fromSummary);

}  // namespace convert::compound

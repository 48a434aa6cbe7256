/*
 * Supplies the reader's steps with file access, FAT lookups and loop checks. Sector reads share
 * one cached block held in CompoundInput, so neighbouring sectors in it cost a single call of
 * read. Refusals are thrown, which ends the running step at once.
 */
#include "convert/compound/reader_steps.h"

#include "res/string_ids.h"
#include "res/string_table.h"

namespace convert::compound {

void refuseFile() { throw Refusal{res::LoadString(res::kStrUnsupportedOffice)}; }

bool isRootEntry(std::string_view b, std::size_t at) {
    return (byteAt(b, at) == 'R' && byteAt(b, at + 2) == 'o') || (byteAt(b, at) == 0 && byteAt(b, at + 1) == 'R');
}

std::size_t CompoundInput::readSector(std::uint32_t sector, char* dst) const {
    if (!holds(sector)) return 0;
    const std::int64_t position = sectorPosition(sector);
    // Rounds down to a block start: sector 40 at 20992 falls in the block at 16384, offset 4608.
    const std::int64_t start = position / static_cast<std::int64_t>(kBlockBytes) * static_cast<std::int64_t>(kBlockBytes);
    if (start != blockStart) {
        blockStart = start;
        blockLength = read(start, block.data(), kBlockBytes);
    }
    const std::size_t offset = static_cast<std::size_t>(position - start);
    // The last block can be short, so a sector cut by the file's end yields fewer than 512 bytes.
    const std::size_t got = blockLength > offset ? std::min<std::size_t>(blockLength - offset, kSectorBytes) : 0;
    std::copy_n(block.data() + offset, got, dst);
    return got;
}

void ensureRoom(Conversion& c, std::size_t size) {
    if (c.in_buf.size() < size) c.in_buf.resize(size, '\0');
}

void ChainGuard::visit(std::uint32_t sector) {
    // A sector past the table is let through here, so callers check it with holds or by the read's
    // result.
    if (sector >= m_seen.size()) return;
    if (m_seen[sector]) refuseFile();
    m_seen[sector] = true;
}

std::uint32_t fatEntry(const CompoundFile& f, std::uint32_t sector) {
    return sector < f.fat_copy.size() ? f.fat_copy[sector] : 0;
}

std::uint32_t nextDirectorySector(const CompoundFile& f, std::uint32_t sector) {
    return sector > static_cast<std::uint32_t>(kFatEntries) ? sector + 1 : fatEntry(f, sector);
}

}  // namespace convert::compound

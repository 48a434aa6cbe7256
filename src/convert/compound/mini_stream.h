#pragma once
// The mini stream: streams below 4096 bytes are kept in 64-byte mini
// sectors inside the root entry's stream (the container), chained by the
// mini FAT, whose big-sector chain the header names at 0x3C (its sector
// count at 0x40). Every chain is bounded: a loop or a link outside the
// file or the container is refused.

#include "convert/compound/reader_steps.h"

#include <array>
#include <cstdint>
#include <vector>

namespace convert::compound {

class MiniStream {
public:
    static constexpr std::uint32_t kCutoff = 4096;
    static constexpr int kMiniBytes = 64;

    MiniStream() = default;
    // The mini FAT and the container's sectors of the file; empty when the
    // file has no mini FAT.
    MiniStream(const Conversion& c, const CompoundInput& in, std::string_view header, std::string_view rootEntry);

    // A stream of `size` bytes lies in the mini stream: it is below the
    // cutoff and the file has one. A file without a mini FAT keeps its
    // small streams in the big sectors.
    bool keeps(std::uint32_t size) const { return size < kCutoff && !m_fat.empty(); }
    bool has(std::uint32_t miniSector) const { return miniSector < sectorCount(); }
    // The file position of mini sector `miniSector`, which `has`.
    std::int64_t position(std::uint32_t miniSector) const;
    // The stream from mini sector `first` into in_buf at `out`, within
    // the read limit; the offset after it, rounded up to a whole sector.
    std::int64_t copy(Conversion& c, const CompoundInput& in, std::uint32_t first, std::int64_t out) const;

    // Entries of the stream table found in the mini stream.
    std::array<bool, kStreamEntries> entries{};

private:
    std::uint32_t sectorCount() const {
        return static_cast<std::uint32_t>(std::min(m_fat.size(), m_container.size() * (kSectorBytes / kMiniBytes)));
    }

    std::vector<std::uint32_t> m_fat;        // entry m: the mini sector after m
    std::vector<std::uint32_t> m_container;  // the root stream's sectors in order
};

}  // namespace convert::compound

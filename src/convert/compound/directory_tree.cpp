// The directory as a tree: each entry names a left and a right sibling
// and a first child by entry number. The reader itself reads the entries
// in order, but a file whose tree leads back to an entry, or whose
// directory chain loops or leaves the file, is broken and refused.
#include "convert/compound/reader_steps.h"

namespace convert::compound {

namespace {

constexpr std::size_t kLeftSibling = 0x44;
constexpr std::size_t kRightSibling = 0x48;
constexpr std::size_t kChild = 0x4C;

// The directory's sectors one after another, along its chain as far as
// the table tells it: up to a mark, a link to sector 0 (which the walk
// also takes as the end) or a sector past the table.
std::string readDirectory(const CompoundFile& f, const CompoundInput& in, std::uint32_t first) {
    std::string entries;
    ChainGuard guard(in);
    for (std::uint32_t at = first;;) {
        if (!in.holds(at)) refuseFile();
        guard.visit(at);
        const std::size_t end = entries.size();
        entries.resize(end + kSectorBytes, '\0');
        if (in.readSector(at, entries.data() + end) != kSectorBytes) refuseFile();
        at = fatEntry(f, at);
        if (at == 0 || at >= kFirstMark) return entries;
    }
}

}  // namespace

void checkDirectoryTree(Conversion& c, const CompoundInput& in, std::uint32_t firstSector) {
    const std::string entries = readDirectory(c.cfb, in, firstSector);
    const std::size_t count = entries.size() / kEntryBytes;
    std::vector<bool> reached(count, false);
    std::vector<std::uint32_t> pending{u32At(entries, kChild)};
    if (count > 0) reached[0] = true;
    while (!pending.empty()) {
        const std::uint32_t id = pending.back();
        pending.pop_back();
        if (id >= count) continue;
        if (reached[id]) refuseFile();
        reached[id] = true;
        const std::size_t at = static_cast<std::size_t>(id) * kEntryBytes;
        for (const std::size_t link : {kLeftSibling, kRightSibling, kChild}) pending.push_back(u32At(entries, at + link));
    }
}

}  // namespace convert::compound

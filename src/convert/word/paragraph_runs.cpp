/*
 * Turns the formatted pages of a Word file into a list of paragraph runs with table kinds, and
 * into ranges of deleted text. ScanWordFkp follows the bin table to its pages, checks them with
 * pageAt and runsOf, cuts out a run's properties and has paragraphKind sort them, which also
 * stores row definitions in the same ParagraphRuns. A caller can then find a run with runAt and
 * its cell mark with WordRunClass. run_kind and run_end grow together, and run_end has to keep
 * rising for runAt's search.
 */
#include "convert/word/paragraph_runs.h"

#include "convert/word/word_bytes.h"

#include <algorithm>

namespace convert::word {

namespace {

constexpr std::size_t kPageBytes = 512;
constexpr std::size_t kPapxEntryBytes = 13;  // a paragraph page's entry after its positions
constexpr int kTwipsPerColumn = 80;
constexpr int kMaxDefinedCells = 48;
constexpr int kDefaultDefEdges = 20;
constexpr int kDefaultDefStep = 10;

// The property codes read here (two-byte sprms, as stored).
constexpr unsigned kSprmInTable = 0x2416;
constexpr unsigned kSprmRowEnd = 0x2417;
constexpr unsigned kSprmTableDepth = 0x6649;
constexpr unsigned kSprmHugeProperties = 0x6646;
constexpr unsigned kSprmTableDefinition = 0xD608;
constexpr unsigned kSprmDeleted = 0x0800;

// The operand bytes of the property at `at` (its code read), or 0 when the
// size cannot be had.
std::size_t operandBytes(std::string_view props, std::size_t at, unsigned sprm) {
    // The top three bits of a code give its operand size: 0x2416 >> 13 is 1, one byte, and 0x6649
    // >> 13 is 3, four bytes.
    switch (sprm >> 13) {
    case 0:
    case 1: return 1;
    case 2:
    case 4:
    case 5: return 2;
    case 3: return 4;
    case 7: return 3;
    default:
        // The stored size counts one byte more than follows it, so 16 means 2 + 15 = 17 bytes; a
        // stored 0 is taken as 1 so that both size bytes are still stepped over.
        if (sprm == kSprmTableDefinition || sprm == 0xD606) return 2 + std::max(u16At(props, at), 1u) - 1;
        return 1 + byteAt(props, at);
    }
}

// Calls `each`(sprm, operand offset) for the properties in `props`, as far
// as they lie inside it.
template <class Each>
void forEachProperty(std::string_view props, Each each) {
    for (std::size_t at = 0; at + 2 <= props.size();) {
        const unsigned sprm = u16At(props, at);
        const std::size_t size = operandBytes(props, at + 2, sprm);
        // The loop condition keeps this subtraction from wrapping. Properties before the one that
        // overruns have already been handed on.
        if (size > props.size() - at - 2) return;
        each(sprm, at + 2);
        at += 2 + size;
    }
}

// The page at page number `pn` of the main stream when it lies inside it
// and begins at file position `fc`; empty otherwise.
std::string_view pageAt(std::string_view in, MainStream main, std::uint32_t pn, std::uint32_t fc) {
    const std::size_t at = main.start + std::size_t{pn} * kPageBytes;
    if (pn > (main.end - main.start) / kPageBytes || at + kPageBytes > main.end || !holds(in, at, kPageBytes)) return {};
    const std::string_view page = in.substr(at, kPageBytes);
    return u32At(page, 0) == fc ? page : std::string_view();
}

// The page's run count when its positions and entries fit and rise.
int runsOf(std::string_view page, std::size_t entryBytes) {
    const int crun = byteAt(page, kPageBytes - 1);
    // The page's last byte is the count itself, which leaves 511: with 13-byte entries 29 runs fit
    // (497 bytes), with 1-byte entries 101 (509).
    if (crun == 0 || 4 * (crun + 1) + entryBytes * crun > kPageBytes - 1) return 0;
    for (int i = 0; i < crun; ++i)
        if (u32At(page, 4 * i) >= u32At(page, 4 * i + 4)) return 0;
    return crun;
}

void setDefaultDef(TableDef& def) {
    def.fill(0);
    def[0] = kDefaultDefEdges;
    for (int i = 1; i < kDefaultDefEdges; ++i) def[i] = i * kDefaultDefStep;
}

// The definition at `at` in `props`: the cell count, then the edges in
// twips; false when it runs past the properties.
bool readDefinition(std::string_view props, std::size_t at, TableDef& def) {
    // The byte is read as signed, so 0x80 and up come out negative and are refused, while 49 to
    // 127 cells are cut to 48.
    const int cells = std::min<int>(static_cast<std::int8_t>(byteAt(props, at + 2)), kMaxDefinedCells);
    if (cells < 0 || !holds(props, at + 3, 2 * static_cast<std::size_t>(cells + 1))) return false;
    const int x0 = s16At(props, at + 3);
    def.fill(0);
    def[0] = cells + 1;
    def[1] = std::max(x0, 0) / kTwipsPerColumn;
    // Measured from the unclamped left edge: with x0 = -108 and an edge at 1332 this gives 1440 /
    // 80 = 18, though entry 1 holds 0.
    for (int i = 1; i <= cells; ++i) def[1 + i] = (s16At(props, at + 3 + 2 * i) - x0) / kTwipsPerColumn;
    return true;
}

// The kind of a paragraph from its properties (after their style number).
unsigned char paragraphKind(std::string_view props, ParagraphRuns& runs) {
    bool inTable = false, rowEnd = false, defined = false;
    TableDef def{};
    forEachProperty(props, [&](unsigned sprm, std::size_t at) {
        if ((sprm == kSprmInTable || sprm == kSprmTableDepth) && byteAt(props, at) != 0) inTable = true;
        if (sprm == kSprmRowEnd && byteAt(props, at) != 0) rowEnd = true;
        // Makes a row end whatever the operand holds; the operand is not followed, so without a
        // definition beside it the row gets the default one.
        if (sprm == kSprmHugeProperties) rowEnd = true;
        if (sprm == kSprmTableDefinition && !defined) defined = readDefinition(props, at, def);
    });
    if (!rowEnd) return inTable ? kKindInCell : kKindParagraph;
    const int t = std::min(runs.defCount, kTableDefRows - 1);
    if (defined) runs.table_def[static_cast<std::size_t>(t)] = def;
    else setDefaultDef(runs.table_def[static_cast<std::size_t>(t)]);
    // Once defCount is 999, later row ends overwrite the last row. The kind carries only t mod
    // 100, so 33 stands for row 7 as well as 107.
    runs.defCount = std::min(runs.defCount + 1, kTableDefRows - 1);
    return static_cast<unsigned char>(kKindFirstDefinition + t % 100);
}

// The properties of run i of a paragraph page, after their size bytes;
// empty for a run without properties.
std::string_view paragraphProperties(std::string_view page, int crun, int i) {
    const std::size_t offset = 2 * std::size_t{byteAt(page, 4 * (crun + 1) + kPapxEntryBytes * i)};
    if (offset == 0) return {};
    // Sizes count two-byte words: a size byte of 5 gives 9 bytes after it, while 0 followed by 6
    // gives 12 bytes after the second.
    std::size_t size = 2 * std::size_t{byteAt(page, offset)} - 1;
    std::size_t from = offset + 1;
    if (byteAt(page, offset) == 0) {
        size = 2 * std::size_t{byteAt(page, offset + 1)};
        from = offset + 2;
    }
    return holds(page, from, size) ? page.substr(from, size) : std::string_view();
}

}  // namespace

// A binary search in which an end belongs to the next run: with ends 100 and 250, position 100 is
// in run 1 and 250 in none.
int ParagraphRuns::runAt(std::size_t pos) const {
    const auto it = std::upper_bound(run_end.begin(), run_end.end(), pos);
    return it == run_end.end() ? -1 : static_cast<int>(it - run_end.begin());
}

unsigned char ParagraphRuns::WordRunClass(int k) {
    if (k < 0 || static_cast<std::size_t>(k) >= run_kind.size()) return 7;
    const unsigned char a = run_kind[static_cast<std::size_t>(k)];
    const bool hasNext = static_cast<std::size_t>(k) + 1 < run_kind.size();
    const unsigned char b = hasNext ? run_kind[static_cast<std::size_t>(k) + 1] : 1;
    if (a == kKindNoProperties || a == 5) return 5;
    if (a == kKindRowEnd || a >= 10) return b == kKindNoProperties || b == kKindParagraph ? 3 : 6;
    if (a == kKindInCell) {
        // The ordinary paragraph after a cell is rewritten, so a later call for that run returns 5
        // instead of 7; the answers depend on the order of the calls.
        if (hasNext && b == kKindParagraph) run_kind[static_cast<std::size_t>(k) + 1] = 5;
        return 7;
    }
    return a == 3 ? 3 : 7;
}

bool isBinTable(std::string_view in, MainStream main, std::size_t bte, int count, bool everyPage) {
    if (count <= 0 || !holds(in, bte, 8 * static_cast<std::size_t>(count) + 4)) return false;
    int pages = 0;
    for (int i = 0; i < count; ++i) {
        // The count + 1 positions come first, so with 3 pages the page numbers start at byte 16
        // and the table takes 28.
        const std::uint32_t fc = u32At(in, bte + 4 * i);
        if (fc >= u32At(in, bte + 4 * i + 4)) return false;
        if (!pageAt(in, main, u32At(in, bte + 4 * (count + 1) + 4 * i), fc).empty()) ++pages;
    }
    return everyPage ? pages == count : pages > 0;
}

void ScanWordFkp(std::string_view in, MainStream main, std::size_t bte, int count, ParagraphRuns& runs) {
    for (int p = 0; p < count && holds(in, bte + 4 * (count + 1) + 4 * p, 4); ++p) {
        const std::string_view page = pageAt(in, main, u32At(in, bte + 4 * (count + 1) + 4 * p), u32At(in, bte + 4 * p));
        const int crun = runsOf(page, kPapxEntryBytes);
        // A page that begins before the last recorded end would break the rising order runAt
        // needs, so it is skipped whole.
        if (crun == 0 || (!runs.run_end.empty() && main.start + u32At(page, 0) < runs.run_end.back())) continue;
        for (int i = 0; i < crun && runs.run_kind.size() < kRunEntries; ++i) {
            const std::string_view props = paragraphProperties(page, crun, i);
            runs.run_kind.push_back(props.size() <= 2 ? kKindNoProperties : paragraphKind(props.substr(2), runs));
            runs.run_end.push_back(main.start + u32At(page, 4 * i + 4));
        }
    }
}

std::vector<TextRange> readDeletedText(std::string_view in, MainStream main, std::size_t bte, int count) {
    std::vector<TextRange> deleted;
    for (int p = 0; p < count && holds(in, bte + 4 * (count + 1) + 4 * p, 4); ++p) {
        const std::string_view page = pageAt(in, main, u32At(in, bte + 4 * (count + 1) + 4 * p), u32At(in, bte + 4 * p));
        const int crun = runsOf(page, 1);
        for (int i = 0; i < crun; ++i) {
            const std::size_t offset = 2 * std::size_t{byteAt(page, 4 * (crun + 1) + i)};
            // Unlike a paragraph's, this size byte counts bytes, not words.
            if (offset == 0 || !holds(page, offset + 1, byteAt(page, offset))) continue;
            const std::string_view props = page.substr(offset + 1, byteAt(page, offset));
            bool deletedRun = false;
            forEachProperty(props, [&](unsigned sprm, std::size_t at) {
                deletedRun = deletedRun || (sprm == kSprmDeleted && byteAt(props, at) == 1);
            });
            if (deletedRun) deleted.push_back({main.start + u32At(page, 4 * i), main.start + u32At(page, 4 * i + 4)});
        }
    }
    return deleted;
}

}  // namespace convert::word

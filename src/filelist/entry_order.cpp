#include "filelist/entry_order.h"

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <numeric>

namespace filelist {

namespace {

constexpr int kComparedBytes = 250;
constexpr std::size_t kKeyBytes = 251;

// The byte at `i` of a record folded, with the record's own lead-byte state.
struct FoldedReader {
    const SortRecord& r;
    bool trailNext = false;
    unsigned char next(int i) {
        unsigned char c = r[i];
        const bool isTrail = trailNext;
        trailNext = !isTrail && ((c >= 0x80 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF) || (c >= 0xFA && c <= 0xFC));
        if (!isTrail && c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + ('a' - 'A'));
        return c;
    }
};

int compareFolded(const SortRecord& a, const SortRecord& b) {
    FoldedReader ra{a}, rb{b};
    for (int i = 0; i < kComparedBytes; ++i) {
        const unsigned char ca = ra.next(i), cb = rb.next(i);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return 0;
}

void putRow(SortRecord& r, int row) {
    r[251] = static_cast<unsigned char>((row >> 8) & 0xFF);
    r[252] = static_cast<unsigned char>(row & 0xFF);
}

}  // namespace

int CompareKeyAsc(const SortRecord& a, const SortRecord& b) { return std::memcmp(a.data(), b.data(), kComparedBytes); }
int CompareKeyDesc(const SortRecord& a, const SortRecord& b) { return CompareKeyAsc(b, a); }
int CompareKeyNoCaseAsc(const SortRecord& a, const SortRecord& b) { return compareFolded(a, b); }
int CompareKeyNoCaseDesc(const SortRecord& a, const SortRecord& b) { return compareFolded(b, a); }

SortRecord textKey(std::string_view text, int row) {
    SortRecord r{};
    std::memcpy(r.data(), text.data(), std::min(text.size(), kKeyBytes - 1));
    putRow(r, row);
    return r;
}

SortRecord numberKey(std::uint64_t value, int row) {
    SortRecord r{};
    for (int i = 0; i < 8; ++i) r[i] = static_cast<unsigned char>(value >> (56 - 8 * i));
    putRow(r, row);
    return r;
}

std::uint64_t timeKeyValue(std::int64_t time) {
    return static_cast<std::uint64_t>(time) ^ (std::uint64_t{1} << 63);
}

int recordRow(const SortRecord& r) { return (r[251] << 8) | r[252]; }

void sortRecords(std::vector<SortRecord>& records, int (*compare)(const SortRecord&, const SortRecord&)) {
    // The sort moves indices, not the 256-byte records; the same stable
    // order, with each record copied once at the end.
    std::vector<std::uint32_t> order(records.size());
    std::iota(order.begin(), order.end(), 0u);
    std::stable_sort(order.begin(), order.end(),
                     [&](std::uint32_t a, std::uint32_t b) { return compare(records[a], records[b]) < 0; });
    std::vector<SortRecord> sorted;
    sorted.reserve(records.size());
    for (std::uint32_t i : order) sorted.push_back(records[i]);
    records.swap(sorted);
}

}  // namespace filelist

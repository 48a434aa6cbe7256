#include "filelist/entry_order.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace filelist {

namespace {

constexpr int kComparedBytes = 250;
constexpr std::size_t kKeyBytes = 251;

// The byte at `i` of a record folded, with the record's own lead-byte
// state. The loops read below the record's size, so the bytes are read
// without the checked operator of the array (this is the sort's inner loop).
struct FoldedReader {
    const unsigned char* bytes;
    bool trailNext = false;
    unsigned char next(int i) {
        unsigned char c = bytes[i];
        const bool isTrail = trailNext;
        trailNext = !isTrail && ((c >= 0x80 && c <= 0x9F) || (c >= 0xE0 && c <= 0xEF) || (c >= 0xFA && c <= 0xFC));
        if (!isTrail && c >= 'A' && c <= 'Z') c = static_cast<unsigned char>(c + ('a' - 'A'));
        return c;
    }
};

int compareFolded(const SortRecord& a, const SortRecord& b) {
    FoldedReader ra{a.data()}, rb{b.data()};
    for (int i = 0; i < kComparedBytes; ++i) {
        const unsigned char ca = ra.next(i), cb = rb.next(i);
        if (ca != cb) return ca < cb ? -1 : 1;
    }
    return 0;
}

// The first eight key bytes as one big-endian number, folded as
// compareFolded folds them when `folded`.
std::uint64_t keyPrefix(const SortRecord& r, bool folded) {
    FoldedReader reader{r.data()};
    std::uint64_t prefix = 0;
    for (int i = 0; i < 8; ++i) prefix = prefix << 8 | (folded ? reader.next(i) : r.data()[i]);
    return prefix;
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

std::vector<std::uint32_t> sortedOrder(const std::vector<SortRecord>& records,
                                       int (*compare)(const SortRecord&, const SortRecord&)) {
    // The first eight key bytes, read as the comparator reads them, decide
    // nearly every comparison as one number; only equal prefixes need the
    // comparator itself. A comparator of another kind gets no prefix.
    const bool folded = compare == CompareKeyNoCaseAsc || compare == CompareKeyNoCaseDesc;
    const bool known = folded || compare == CompareKeyAsc || compare == CompareKeyDesc;
    const bool descending = compare == CompareKeyDesc || compare == CompareKeyNoCaseDesc;
    struct Item {
        std::uint64_t prefix;
        std::uint32_t index;
    };
    std::vector<Item> items(records.size());
    for (std::size_t i = 0; i < records.size(); ++i)
        items[i] = {known ? keyPrefix(records[i], folded) : 0, static_cast<std::uint32_t>(i)};
    std::stable_sort(items.begin(), items.end(), [&](const Item& a, const Item& b) {
        if (a.prefix != b.prefix) return descending ? b.prefix < a.prefix : a.prefix < b.prefix;
        return compare(records[a.index], records[b.index]) < 0;
    });
    std::vector<std::uint32_t> order;
    order.reserve(items.size());
    for (const Item& item : items) order.push_back(item.index);
    return order;
}

}  // namespace filelist

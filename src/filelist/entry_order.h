#pragma once
// Sort-key records and their comparators.
//
// A record is 256 bytes: the key in bytes 0 to 250 (a text cut to 251
// bytes and a zero, or a number big-endian), the entry's collection row in
// bytes 251 and 252 (high byte first). Records are zero-filled before their
// key is written, so bytes after a key's zero compare equal and equal keys
// sort the same way every time. The comparators look at the first 250
// bytes as unsigned bytes and do not stop at a zero byte (a number key
// holds zeros).

#include <array>
#include <cstdint>
#include <string_view>
#include <vector>

namespace filelist {

using SortRecord = std::array<unsigned char, 256>;

// Byte order, smaller first / larger first.
int CompareKeyAsc(const SortRecord& a, const SortRecord& b);
int CompareKeyDesc(const SortRecord& a, const SortRecord& b);
// As above with ASCII capitals read small, except a byte after a lead byte.
int CompareKeyNoCaseAsc(const SortRecord& a, const SortRecord& b);
int CompareKeyNoCaseDesc(const SortRecord& a, const SortRecord& b);

// A zero-filled record for a collection row with a text key.
SortRecord textKey(std::string_view text, int row);
// A zero-filled record with a 64-bit number key, ordered as unsigned.
SortRecord numberKey(std::uint64_t value, int row);
// A signed time as a number key that keeps the order of times.
std::uint64_t timeKeyValue(std::int64_t time);

// The order of `records` under one of the comparators above: position i
// of the result names the record that comes i-th. Records whose keys
// compare equal keep their order in `records`.
std::vector<std::uint32_t> sortedOrder(const std::vector<SortRecord>& records,
                                       int (*compare)(const SortRecord&, const SortRecord&));

}  // namespace filelist

#pragma once
// What a slot's cell_code says it holds, as the sheet output reads it.

#include "convert/sheet/cell_store.h"

namespace convert::sheet {

inline constexpr int kLongTextBase = 1000;  // 1000 + n: a text of at most n characters
inline constexpr int kNumberBase = 9000;    // 9000 + n: a number of n characters
inline constexpr int kNumberEnd = 9100;

constexpr bool isNumberCode(int code) { return code > kNumberBase && code < kNumberEnd; }
// The texts the table shows: 1-999 and 1001-8999.
constexpr bool isShownTextCode(int code) { return (code >= 1 && code < kLongTextBase) || (code > kLongTextBase && code < kNumberBase); }

// The slot of cell i when it lies in the slot range, else -1 (shown empty).
inline int slotOf(const CellStore& store, int i) {
    const int slot = store.cell_slot[static_cast<std::size_t>(i)];
    return slot >= 0 && slot < store.cellCapacity() ? slot : -1;
}

}  // namespace convert::sheet

#include "res/string_table.h"

#include <algorithm>
#include <cstddef>

namespace res {

// Defined in the generated string_table_data.cpp, sorted by id.
extern const StringEntry kStringTable[];
extern const std::size_t kStringTableSize;

std::string_view LoadStr(int id) {
    const StringEntry* end = kStringTable + kStringTableSize;
    const StringEntry* it = std::lower_bound(kStringTable, end, id,
        [](const StringEntry& e, int key) { return e.id < key; });
    return (it != end && it->id == id) ? it->text : std::string_view();
}

}  // namespace res

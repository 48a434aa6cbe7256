#pragma once
// Advising the system to back a large block with 2 MB pages. Tables and
// part texts of tens of megabytes that are filled once then cost one page
// fault per 2 MB instead of one per 4 KB, and reading down a column of
// planes a megabyte apart misses the address cache far less. Only a hint:
// where the system keeps 4 KB pages the block works as before.

#include <cstddef>

namespace platform {

// Advises the 2 MB pages lying wholly inside [block, block + bytes); a
// block too small to hold one is left as it is.
void adviseHugePages(void* block, std::size_t bytes);

}  // namespace platform

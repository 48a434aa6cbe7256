#pragma once
// Byte buffers that hold whole files: a buffer of some megabytes is asked
// to be backed by 2 MB pages before it is first touched, so filling it
// takes a few page faults instead of one per 4 KB.

#include <cstddef>
#include <vector>

namespace platform {

// Grows `buffer` to `size` bytes, keeping its content and zero-filling the
// rest, as resize does; throws as resize does when memory runs out.
void growLargeBuffer(std::vector<char>& buffer, std::size_t size);

}  // namespace platform

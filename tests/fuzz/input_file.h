#pragma once
// A fuzz input written as a real file, for targets that run the conversion
// entry, which opens its files by path.

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace fuzz {

// Writes `head` and then `body` as the file `path`; a file that cannot be
// written ends the run.
inline void writeInputFile(const std::filesystem::path& path, std::string_view head, const std::uint8_t* body, std::size_t size) {
    std::FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (!head.empty()) std::fwrite(head.data(), 1, head.size(), f);
    if (size > 0) std::fwrite(body, 1, size, f);
    std::fclose(f);
}

}  // namespace fuzz

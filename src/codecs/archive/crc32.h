#pragma once
// The CRC-32 of ZIP entries (reflected polynomial 0xEDB88320, start value
// and final complement 0xFFFFFFFF).

#include <cstdint>
#include <string_view>

namespace codecs::archive {

// The CRC-32 of `data` continued from `crc`, the value of the bytes before
// (0 for none), so a stream can be checked piece by piece.
std::uint32_t crc32(std::string_view data, std::uint32_t crc = 0);

}  // namespace codecs::archive

#pragma once
// The checksum that closes every PNG chunk: the CRC-32 of the chunk's
// name and data (the same CRC as ZIP's), stored big-endian behind them.
// The reader checks it; the writer stores it.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace codecs::image {

// The CRC of a chunk's name and data.
std::uint32_t pngChunkCrc(std::string_view nameAndData);

// Stores the CRC of buffer[start, end) big-endian at buffer[end, end + 4);
// false, and nothing written, when that range is not inside the buffer.
bool storePngChunkCrc(std::size_t start, std::size_t end, std::span<unsigned char> buffer);

}  // namespace codecs::image

/*
 * Computes a PNG chunk's checksum and writes it into a buffer right behind the bytes it covers.
 */
#include "codecs/image/png_chunk.h"

#include "codecs/archive/crc32.h"

namespace codecs::image {

std::uint32_t pngChunkCrc(std::string_view nameAndData) { return codecs::archive::crc32(nameAndData); }

bool storePngChunkCrc(std::size_t start, std::size_t end, std::span<unsigned char> buffer) {
    // The end is compared with the size first, so the subtraction cannot wrap around.
    if (start > end || end > buffer.size() || buffer.size() - end < 4) return false;
    const std::uint32_t crc =
        pngChunkCrc(std::string_view(reinterpret_cast<const char*>(buffer.data() + start), end - start));
    for (int i = 0; i < 4; ++i) buffer[end + i] = static_cast<unsigned char>(crc >> (24 - 8 * i));
    return true;
}

}  // namespace codecs::image

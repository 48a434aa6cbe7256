#pragma once
// Deflate: the encoder of raw deflate streams (RFC 1951), the compressed
// form of the ZIP entries the system writes. A plain LZ77 stage (hash
// chains over a 64 KiB window, greedy matching; lz_match_window.h) feeds
// dynamic-Huffman blocks (deflate_encoder.h); no stored or fixed blocks.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace codecs::archive {

// The symbol entries of one block plus two, as the archive writer gives it.
inline constexpr std::size_t kDeflateBlockSize = 32768;

struct Deflation {
    std::string error;       // empty, or the codec error code (zip_error.h)
    std::string bytes;       // the raw deflate stream; empty on error
    std::uint32_t crc = 0;   // the CRC-32 of the input
};

// The deflate stream of `data`, in blocks of up to `blockSize` - 2 symbol
// entries. The match window is kept per thread from call to call, so many
// small calls cost no memory taken from and given back to the system.
Deflation deflateRaw(std::string_view data, std::size_t blockSize = kDeflateBlockSize);

}  // namespace codecs::archive

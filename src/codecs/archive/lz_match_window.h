#pragma once
// The LZ77 stage of the deflate encoder: a 64 KiB window over the input,
// hash chains through it and greedy longest matching within deflate's
// 32 KiB distance.
//
// The hash of a position is its byte and the next one, so a chain holds
// exactly the earlier positions that start with the same two bytes, and a
// comparison starts at the third byte. Only the start of a match or a
// literal enters its chain (the positions inside a match do not), and a
// chain is walked in full; among matches of one length the nearest wins.
// When the position reaches the window's top part the upper half slides
// down by 32 KiB and the window is refilled from the input.

#include "codecs/archive/deflate_encoder.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>

namespace codecs::archive {

class LzMatchWindow {
public:
    // Reads up to `count` bytes into `into`; fewer only at the end (0 there).
    using Reader = std::function<std::size_t(char* into, std::size_t count)>;

    LzMatchWindow();

    // Compresses all that `read` gives into `encoder` as one deflate
    // stream, ending with its final block.
    void DeflateStream(const Reader& read, DeflateEncoder& encoder);
    // Of the last stream: the CRC-32 of its input and the bytes read.
    std::uint32_t crc() const { return m_crc; }
    std::uint64_t inputBytes() const { return m_inputBytes; }

private:
    struct Match {
        int length = 0;
        int distance = 0;
    };
    void Fill();
    void Advance();
    Match FindLongestMatch();

    const Reader* m_read = nullptr;
    // Left uninitialised at construction: the window is read only below
    // the fill count, a link only after its position entered its chain.
    std::unique_ptr<unsigned char[]> m_window;
    std::unique_ptr<std::int32_t[]> m_links;  // the previous position of the same hash
    std::unique_ptr<std::int32_t[]> m_heads;  // the latest position of each hash; -1 none
    std::int32_t m_fill = 0;
    std::int32_t m_position = 0;
    std::uint32_t m_crc = 0;
    std::uint64_t m_inputBytes = 0;
};

}  // namespace codecs::archive

#pragma once
// The LZ77 stage of the deflate encoder: a 64 KiB window over the input,
// hash chains through it and lazy matching within deflate's 32 KiB
// distance.
//
// The hash of a position mixes its byte and the next two into 15 bits, so
// a chain holds the earlier positions that probably start with the same
// three bytes; every position enters its chain, also those inside a match,
// so a repeated block is found at its true distance. A chain is walked up
// to a bound (a quarter of it once a good match is in hand) and stops at a
// match long enough to take at once; among matches of one length the
// nearest wins. A match is taken only when the next position does not
// start a longer one (lazy evaluation). When the position reaches the
// window's top part the upper half slides down by 32 KiB and the window is
// refilled from the input.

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
    // Slides the window when the position nears its top; returns by how
    // much positions moved down (0 when it did not slide).
    std::int32_t SlideIfNeeded();
    // Enters the position into its chain; returns the chain's previous head
    // (-1 none).
    std::int32_t Insert(std::int32_t pos);
    Match FindLongestMatch(std::int32_t head, int chainBound) const;

    const Reader* m_read = nullptr;
    // Left uninitialised at construction: the window is read only below
    // the fill count, a link only after its position entered its chain.
    std::unique_ptr<unsigned char[]> m_window;
    // Chain entries are window positions + 1 (0 none) in 16 bits: every
    // position entered lies below the slide point. A link is kept per
    // position modulo 32 KiB, which is all the walk can reach; the small
    // tables keep the walk in the cache.
    std::unique_ptr<std::uint16_t[]> m_links;  // the previous position of the same hash
    std::unique_ptr<std::uint16_t[]> m_heads;  // the latest position of each hash
    std::int32_t m_fill = 0;
    std::int32_t m_position = 0;
    std::uint32_t m_crc = 0;
    std::uint64_t m_inputBytes = 0;
};

}  // namespace codecs::archive

#pragma once
// Inflate: the decoder of raw deflate streams (RFC 1951), the compressed
// form of ZIP entries and of the PDF and PNG streams.
//
// The whole output is kept in memory, so a match may reach back to any
// byte produced so far within the 32 KiB the format allows; no separate
// window is kept. Decoding is table driven: each code is found with one
// lookup of its first 11 (literal/length) or 8 (distance) bits, longer
// codes through a second-level table, and the bits are held 64 at a time.
// Nothing after the final block is read; bytes there are ignored.

#include <cstdint>
#include <string>
#include <string_view>

namespace codecs::archive {

// Deflate's greatest ratio: a match of 258 bytes takes two bits at best, so an output beyond 1032 bytes per input byte
// cannot be a deflate stream's.
inline constexpr std::uint64_t kInflateMaxRatio = 1032;

struct Inflation {
    std::string error;   // empty, or the codec error code (zip_error.h)
    std::string bytes;   // what was decoded, at most the limit; empty on error
    bool complete = false;  // the final block ended (false when the limit stopped decoding)
};

// Decodes `stream` until its final block ends or `limit` bytes are out,
// whichever comes first: reaching the limit is no error.
Inflation inflateRaw(std::string_view stream, std::uint64_t limit);

// Inside the codec: the same, throwing ZipError; `complete`, when given,
// tells whether the final block ended.
std::string inflateBytes(std::string_view stream, std::uint64_t limit, bool* complete = nullptr);

}  // namespace codecs::archive

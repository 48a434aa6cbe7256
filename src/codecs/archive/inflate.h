#pragma once
// Inflate: the decoder of raw deflate streams (RFC 1951), the compressed
// form of ZIP entries and of the PDF and PNG streams.
//
// Decoded into memory, the whole output is kept, so a match may reach back
// to any byte produced so far within the 32 KiB the format allows; no
// separate window is kept. The output grows with what the stream really
// holds, never with a size it claims. Decoded into a sink, the output goes
// out in pieces, and only one piece, which holds the 32 KiB window, stays
// in memory, whatever the stream's length. Decoding is table driven: each
// code is found with one lookup of its first 11 (literal/length) or 8
// (distance) bits, longer codes through a second-level table, and the bits
// are held 64 at a time. Nothing after the final block is read; bytes
// there are ignored.

#include <cstdint>
#include <functional>
#include <span>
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

// Receives the decoded bytes in order, one piece at a time.
using InflateSink = std::function<void(std::string_view piece)>;

// Inside the codec: decodes as inflateBytes does, handing the output to
// `sink` in pieces of at most kInflatePiece bytes; a ZipError the sink
// throws stops decoding. The number of bytes handed out (at most `limit`).
inline constexpr std::size_t kInflatePiece = 256 * 1024;
std::uint64_t inflateTo(std::string_view stream, std::uint64_t limit, const InflateSink& sink,
                        bool* complete = nullptr);

// Decodes a stream held in pieces, one after the other (the data of a
// PNG's IDAT chunks, say), read in place, into `sink` as inflateTo does,
// until the final block ends or `limit` bytes are out: the codec error
// code, or empty (a limit reached is no error).
std::string inflatePieces(std::span<const std::string_view> stream, std::uint64_t limit, const InflateSink& sink);

}  // namespace codecs::archive

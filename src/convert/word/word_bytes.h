#pragma once
// Little-endian fields of a Word file read out of the gathered streams:
// every read is checked against the data, and a field that runs past it
// reads as zero bytes there.

#include "codecs/text/text_sink.h"

#include <cstdint>
#include <string_view>

namespace convert::word {

using codecs::text::byteAt;

inline unsigned u16At(std::string_view in, std::size_t at) { return byteAt(in, at) | byteAt(in, at + 1) << 8; }
inline std::uint32_t u24At(std::string_view in, std::size_t at) { return u16At(in, at) | std::uint32_t{byteAt(in, at + 2)} << 16; }
inline std::uint32_t u32At(std::string_view in, std::size_t at) { return u16At(in, at) | std::uint32_t{u16At(in, at + 2)} << 16; }
inline int s16At(std::string_view in, std::size_t at) { return static_cast<std::int16_t>(u16At(in, at)); }

// True when n bytes from `at` lie inside the data.
inline bool holds(std::string_view in, std::size_t at, std::size_t n) { return at <= in.size() && n <= in.size() - at; }

}  // namespace convert::word

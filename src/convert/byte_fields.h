#pragma once
// Little-endian fields of binary formats read out of a file's bytes: every
// read is checked against the data, and a field that runs past it reads as
// zero bytes there.

#include "codecs/text/text_sink.h"

#include <cstdint>
#include <string_view>

namespace convert {

using codecs::text::byteAt;

inline std::uint32_t u16At(std::string_view in, std::size_t at) { return byteAt(in, at) | byteAt(in, at + 1) << 8; }
inline std::uint32_t u24At(std::string_view in, std::size_t at) { return u16At(in, at) | std::uint32_t{byteAt(in, at + 2)} << 16; }
inline std::uint32_t u32At(std::string_view in, std::size_t at) { return u16At(in, at) | u16At(in, at + 2) << 16; }

}  // namespace convert

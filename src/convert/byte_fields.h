#pragma once
// Little-endian fields of binary formats read out of a file's bytes: every
// read is checked against the data, and a field that runs past it reads as
// zero bytes there. The writers store fields into a header the caller has
// sized.

#include "codecs/text/text_sink.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace convert {

using codecs::text::byteAt;

inline std::uint32_t u16At(std::string_view in, std::size_t at) { return byteAt(in, at) | byteAt(in, at + 1) << 8; }
inline std::uint32_t u24At(std::string_view in, std::size_t at) { return u16At(in, at) | std::uint32_t{byteAt(in, at + 2)} << 16; }
inline std::uint32_t u32At(std::string_view in, std::size_t at) { return u16At(in, at) | u16At(in, at + 2) << 16; }

inline void putU16(std::string& out, std::size_t at, std::uint32_t v) {
    out.at(at) = static_cast<char>(v & 0xFF);
    out.at(at + 1) = static_cast<char>(v >> 8 & 0xFF);
}
inline void putU32(std::string& out, std::size_t at, std::uint32_t v) {
    putU16(out, at, v & 0xFFFF);
    putU16(out, at + 2, v >> 16);
}

}  // namespace convert

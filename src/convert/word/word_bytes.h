#pragma once
// Fields of a Word file read out of the gathered streams, checked against
// the data as byte_fields.h reads them.

#include "convert/byte_fields.h"

#include <cstdint>
#include <string_view>

namespace convert::word {

inline int s16At(std::string_view in, std::size_t at) { return static_cast<std::int16_t>(u16At(in, at)); }

// True when n bytes from `at` lie inside the data.
inline bool holds(std::string_view in, std::size_t at, std::size_t n) { return at <= in.size() && n <= in.size() - at; }

}  // namespace convert::word

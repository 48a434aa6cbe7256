#pragma once
// Bounded little-endian reads of a workbook stream held in the
// conversion's input: every read past the data (the smaller of read_size
// and the bytes held) gives zero, so a record that claims more than the
// stream holds is read as if padded, never past the buffer.

#include "convert/conversion.h"

#include <algorithm>
#include <cstdint>

namespace convert::excel {

inline int dataEnd(const Conversion& c) {
    return std::max(0, std::min(c.read_size, static_cast<int>(c.in_buf.size())));
}

inline unsigned byteAt(const Conversion& c, int pos) {
    return pos >= 0 && pos < dataEnd(c) ? static_cast<unsigned char>(c.in_buf[static_cast<std::size_t>(pos)]) : 0u;
}

inline unsigned u16At(const Conversion& c, int pos) {
    // Both bytes inside the data, as for every record of a sound stream:
    // one bounds test for the pair.
    if (pos >= 0 && pos < dataEnd(c) - 1) {
        const auto* at = reinterpret_cast<const unsigned char*>(c.in_buf.data()) + pos;
        return at[0] | static_cast<unsigned>(at[1]) << 8;
    }
    return byteAt(c, pos) | byteAt(c, pos + 1) << 8;
}

inline std::uint32_t u32At(const Conversion& c, int pos) {
    return u16At(c, pos) | static_cast<std::uint32_t>(u16At(c, pos + 2)) << 16;
}

// Writes one byte of the stream in place (the boundary markers); nothing
// past the data.
inline void setByte(Conversion& c, int pos, unsigned char value) {
    if (pos >= 0 && pos < dataEnd(c)) c.in_buf[static_cast<std::size_t>(pos)] = static_cast<char>(value);
}

}  // namespace convert::excel

#include "codecs/archive/zip_records.h"

namespace codecs::archive {

std::string_view RecordFields::range(std::size_t at, std::size_t count, const char* code) const {
    if (at > m_bytes.size() || count > m_bytes.size() - at) throw ZipError{code};
    return m_bytes.substr(at, count);
}

std::uint64_t RecordFields::value(std::size_t at, std::size_t bytes) const {
    std::string_view field = range(at, bytes);
    std::uint64_t v = 0;
    for (std::size_t i = bytes; i-- > 0;) v = v << 8 | static_cast<unsigned char>(field[i]);
    return v;
}

void appendU16(std::string& out, std::uint16_t v) {
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>(v >> 8);
}

void appendU32(std::string& out, std::uint32_t v) {
    appendU16(out, static_cast<std::uint16_t>(v & 0xFFFF));
    appendU16(out, static_cast<std::uint16_t>(v >> 16));
}

}  // namespace codecs::archive

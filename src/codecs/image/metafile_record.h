#pragma once
// One metafile record's parameters, read little-endian by byte offset;
// every read past the record gives 0, so a short record draws with zeros
// and never reads outside it.

#include <cstdint>
#include <cstring>
#include <string_view>

namespace codecs::image {

class RecordParams {
public:
    explicit RecordParams(std::string_view bytes) : m_bytes(bytes) {}
    std::size_t size() const { return m_bytes.size(); }
    bool has(std::size_t at, std::size_t count) const { return at <= m_bytes.size() && count <= m_bytes.size() - at; }
    std::uint32_t u8(std::size_t at) const { return has(at, 1) ? static_cast<unsigned char>(m_bytes[at]) : 0; }
    std::uint32_t u16(std::size_t at) const { return u8(at) | u8(at + 1) << 8; }
    std::int32_t i16(std::size_t at) const { return static_cast<std::int16_t>(u16(at)); }
    std::uint32_t u32(std::size_t at) const { return u16(at) | u16(at + 2) << 16; }
    std::int32_t i32(std::size_t at) const { return static_cast<std::int32_t>(u32(at)); }
    float f32(std::size_t at) const {
        const std::uint32_t bits = u32(at);
        float value;
        std::memcpy(&value, &bits, sizeof value);
        return value;
    }
    // `count` bytes from `at`, shortened to what the record holds.
    std::string_view bytes(std::size_t at, std::size_t count) const {
        if (at > m_bytes.size()) return {};
        return m_bytes.substr(at, count);
    }

private:
    std::string_view m_bytes;
};

}  // namespace codecs::image

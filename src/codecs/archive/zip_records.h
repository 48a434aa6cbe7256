#pragma once
// ZIP records: their signatures and fixed sizes, and their little-endian
// fields, read from a record held in memory (every field checked against
// the record's end) or appended to a record being written.

#include "codecs/archive/zip_error.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace codecs::archive {

inline constexpr std::uint32_t kLocalSignature = 0x04034B50;
inline constexpr std::uint32_t kCentralSignature = 0x02014B50;
inline constexpr std::uint32_t kEndSignature = 0x06054B50;
inline constexpr std::uint32_t kZip64LocatorSignature = 0x07064B50;
inline constexpr std::uint32_t kZip64EndSignature = 0x06064B50;
inline constexpr std::size_t kLocalSize = 30;
inline constexpr std::size_t kCentralSize = 46;
inline constexpr std::size_t kEndSize = 22;
inline constexpr std::size_t kZip64LocatorSize = 20;
inline constexpr std::size_t kZip64EndSize = 56;

class RecordFields {
public:
    explicit RecordFields(std::string_view bytes) : m_bytes(bytes) {}

    // The field at offset `at`; throws kErrTruncated when it lies beyond the record.
    std::uint16_t u16(std::size_t at) const { return static_cast<std::uint16_t>(value(at, 2)); }
    std::uint32_t u32(std::size_t at) const { return static_cast<std::uint32_t>(value(at, 4)); }
    std::uint64_t u64(std::size_t at) const { return value(at, 8); }
    // `count` bytes from `at`; throws `code` when they are not all there.
    std::string_view range(std::size_t at, std::size_t count, const char* code = kErrTruncated) const;
    std::size_t size() const { return m_bytes.size(); }

private:
    std::uint64_t value(std::size_t at, std::size_t bytes) const;
    std::string_view m_bytes;
};

void appendU16(std::string& out, std::uint16_t v);
void appendU32(std::string& out, std::uint32_t v);

// The fields that an entry's local and central header share; the sizes
// must fit 32 bits (the writers check).
struct EntryFields {
    std::uint16_t version, method;
    std::uint32_t dosTime, crc;
    std::uint64_t compressed, size;
};

// Appends a local header, the central header of an entry whose local
// header starts at `localOffset`, and the end record.
void appendLocalHeader(std::string& out, const EntryFields& fields, std::string_view name);
void appendCentralHeader(std::string& out, const EntryFields& fields, std::string_view name,
                         std::uint32_t attributes, std::uint32_t localOffset);
void appendEndRecord(std::string& out, std::uint16_t entries, std::uint32_t directorySize,
                     std::uint32_t directoryOffset);

}  // namespace codecs::archive

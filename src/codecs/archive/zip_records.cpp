/*
 * Reads and builds ZIP records byte by byte, so neither the host's byte order nor struct padding
 * matters. Reads go through one bounds check that throws ZipError, while the append functions only
 * grow the caller's string and check nothing. Both header writers share one routine for the run of
 * fields that is laid out alike in the two.
 */
#include "codecs/archive/zip_records.h"

namespace codecs::archive {

std::string_view RecordFields::range(std::size_t at, std::size_t count, const char* code) const {
    // The test is split in two so that at + count is never computed: a huge count would wrap round
    // and pass. Once at is within the record, the subtraction cannot go below zero. A zero count
    // at the very end is allowed.
    if (at > m_bytes.size() || count > m_bytes.size() - at) throw ZipError{code};
    return m_bytes.substr(at, count);
}

std::uint64_t RecordFields::value(std::size_t at, std::size_t bytes) const {
    std::string_view field = range(at, bytes);
    std::uint64_t v = 0;
    // Runs from the last byte to the first, as the lowest byte is stored first: 50 4B 03 04
    // becomes 0x04034B50. The cast keeps a byte of 0x80 or above from being sign-extended over the
    // higher bits.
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

namespace {

constexpr std::uint16_t kVersionMadeBy = 20;  // 2.0 on MS-DOS, whose attributes follow

// The shared fields, from the version needed on.
void appendEntryFields(std::string& out, const EntryFields& f, std::string_view name) {
    appendU16(out, f.version);
    appendU16(out, 0);  // flags
    appendU16(out, f.method);
    appendU32(out, f.dosTime);
    appendU32(out, f.crc);
    appendU32(out, static_cast<std::uint32_t>(f.compressed));
    appendU32(out, static_cast<std::uint32_t>(f.size));
    // The cast would silently cut a longer name's length, so callers refuse names above 0xFFFF
    // first.
    appendU16(out, static_cast<std::uint16_t>(name.size()));
    appendU16(out, 0);  // extra field
}

}  // namespace

void appendLocalHeader(std::string& out, const EntryFields& fields, std::string_view name) {
    appendU32(out, kLocalSignature);
    appendEntryFields(out, fields, name);
    out += name;
}

void appendCentralHeader(std::string& out, const EntryFields& fields, std::string_view name,
                         std::uint32_t attributes, std::uint32_t localOffset) {
    appendU32(out, kCentralSignature);
    // Only the central header has this field, which is why the shared run starts after it.
    appendU16(out, kVersionMadeBy);
    appendEntryFields(out, fields, name);
    appendU16(out, 0);  // comment
    appendU16(out, 0);  // disk
    appendU16(out, 0);  // internal attributes
    appendU32(out, attributes);
    appendU32(out, localOffset);
    out += name;
}

void appendEndRecord(std::string& out, std::uint16_t entries, std::uint32_t directorySize,
                     std::uint32_t directoryOffset) {
    appendU32(out, kEndSignature);
    appendU16(out, 0);  // this disk
    appendU16(out, 0);  // the directory's disk
    // Written twice: the entries on this disk and those in all, equal in a one-disk archive.
    appendU16(out, entries);
    appendU16(out, entries);
    appendU32(out, directorySize);
    appendU32(out, directoryOffset);
    appendU16(out, 0);  // comment
}

}  // namespace codecs::archive

#pragma once
// Archives for the ZIP codec tests: made by python3's zipfile in a
// temporary folder, or built field by field where zipfile cannot make
// the form (ZIP64 records of a small archive).

#include "codecs/archive/zip_records.h"
#include "support/temp_dir.h"
#include "support/zip_oracle.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace test {

using Kind = OracleEntry::Kind;

// The bytes of an archive that zipfile makes of `entries`.
inline std::string oracleZip(const TempDir& dir, const std::vector<OracleEntry>& entries) {
    const std::string path = dir / "oracle.zip";
    EXPECT_TRUE(writeOracleZip(path, entries));
    return readHostFile(path);
}

inline void appendU64(std::string& out, std::uint64_t v) {
    codecs::archive::appendU32(out, static_cast<std::uint32_t>(v));
    codecs::archive::appendU32(out, static_cast<std::uint32_t>(v >> 32));
}

// One stored entry "big.bin" holding `data`, whose central header gives
// its sizes and offset only in a ZIP64 extra field, found through a
// ZIP64 end record and its locator (the 32-bit end record says 0xFFFF...).
inline std::string zip64Archive(const std::string& data, std::uint32_t crc) {
    using namespace codecs::archive;
    const std::string name = "big.bin";
    std::string out;
    // Version 4.5 needed, no flags, stored, no time, the CRC-32, both
    // sizes as ZIP64 markers, the name's and the extra field's lengths.
    const auto entryFields = [&](std::uint16_t extraLength) {
        appendU16(out, 45);
        appendU16(out, 0);
        appendU16(out, 0);
        appendU32(out, 0);
        appendU32(out, crc);
        appendU32(out, 0xFFFFFFFF);
        appendU32(out, 0xFFFFFFFF);
        appendU16(out, static_cast<std::uint16_t>(name.size()));
        appendU16(out, extraLength);
    };
    appendU32(out, kLocalSignature);
    entryFields(20);
    out += name;
    appendU16(out, 1);  // the ZIP64 extra field: size, compressed size
    appendU16(out, 16);
    appendU64(out, data.size());
    appendU64(out, data.size());
    out += data;

    const std::uint64_t directoryOffset = out.size();
    appendU32(out, kCentralSignature);
    appendU16(out, 45);  // made by
    entryFields(28);
    appendU16(out, 0);  // comment, disk, internal and external attributes
    appendU16(out, 0);
    appendU16(out, 0);
    appendU32(out, 0);
    appendU32(out, 0xFFFFFFFF);  // the local header's offset
    out += name;
    appendU16(out, 1);  // size, compressed size, local header offset
    appendU16(out, 24);
    appendU64(out, data.size());
    appendU64(out, data.size());
    appendU64(out, 0);
    const std::uint64_t directorySize = out.size() - directoryOffset;

    const std::uint64_t zip64EndOffset = out.size();
    appendU32(out, kZip64EndSignature);
    appendU64(out, 44);  // the record's size after this field
    appendU16(out, 45);
    appendU16(out, 45);
    appendU32(out, 0);
    appendU32(out, 0);
    appendU64(out, 1);
    appendU64(out, 1);
    appendU64(out, directorySize);
    appendU64(out, directoryOffset);
    appendU32(out, kZip64LocatorSignature);
    appendU32(out, 0);
    appendU64(out, zip64EndOffset);
    appendU32(out, 1);
    appendU32(out, kEndSignature);
    appendU16(out, 0);
    appendU16(out, 0);
    appendU16(out, 0xFFFF);
    appendU16(out, 0xFFFF);
    appendU32(out, 0xFFFFFFFF);
    appendU32(out, 0xFFFFFFFF);
    appendU16(out, 0);
    return out;
}

}  // namespace test

#pragma once
// python3's zipfile as the independent ZIP implementation of the tests:
// it makes fixture archives with stored, deflated and folder entries, and
// reads back the archives that the system writes.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace test {

struct OracleEntry {
    enum class Kind { stored, deflated, folder };
    Kind kind;
    std::string name;  // UTF-8; zipfile keeps "/", "\" and ".." as given
    std::string data;
};

// Writes the archive `hostPath`, every entry dated 2024-05-06 07:08:10
// local time; false when python failed.
bool writeOracleZip(const std::string& hostPath, const std::vector<OracleEntry>& entries);

struct OracleMember {
    std::string name;
    std::string data;
    std::string time;  // "2024-5-6-7-8-10"
    bool operator==(const OracleMember&) const = default;
};

// The entries of the archive `hostPath` as zipfile reads them; nothing
// when it cannot read them or an entry fails its CRC-32 check.
std::optional<std::vector<OracleMember>> readOracleZip(const std::string& hostPath);

struct OracleEntryInfo {
    std::string name;
    int method;
    std::uint64_t size;
    std::uint32_t crc;
    std::uint32_t externalAttributes;
    bool operator==(const OracleEntryInfo&) const = default;
};

// The central directory's fields of each entry as zipfile reads them;
// nothing when it cannot read the archive.
std::optional<std::vector<OracleEntryInfo>> readOracleZipInfo(const std::string& hostPath);

}  // namespace test

/*
 * Has a python script write and read ZIP archives for comparison. Names and data travel as hex in
 * both directions, so zero bytes, tabs and line breaks survive the command line and the line-based
 * output. Writing passes three arguments per entry; reading goes through oracleLines, which turns
 * each output line into one result with the parser given by the caller.
 */
#include "support/zip_oracle.h"

#include "support/run_process.h"
#include "support/test_paths.h"

#include <sstream>

namespace test {
namespace {

std::string scriptPath() { return supportFile("zip_oracle.py"); }

std::string toHex(const std::string& bytes) {
    static const char kDigits[] = "0123456789abcdef";
    std::string hex;
    // The unsigned type keeps the shift from giving a negative index for bytes above 0x7F; byte
    // 0xA7 gives digits 10 and 7, so "a7".
    for (unsigned char c : bytes) {
        hex += kDigits[c >> 4];
        hex += kDigits[c & 15];
    }
    return hex;
}

std::string fromHex(const std::string& hex) {
    std::string bytes;
    // Takes two digits at a time, "a7" becoming byte 167; a single digit left at the end is
    // ignored.
    for (std::size_t i = 0; i + 1 < hex.size(); i += 2) {
        bytes += static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16));
    }
    return bytes;
}

const char* kindName(OracleEntry::Kind kind) {
    switch (kind) {
    case OracleEntry::Kind::stored: return "stored";
    case OracleEntry::Kind::deflated: return "deflated";
    case OracleEntry::Kind::folder: return "folder";
    }
    return "";
}

// The script's `mode` on an archive, each output line parsed by `parse`;
// nothing when the script failed.
template <class T, class Parse>
std::optional<std::vector<T>> oracleLines(const char* mode, const std::string& hostPath, Parse parse) {
    ProcessResult r = runProcess({"/usr/bin/python3", scriptPath(), mode, hostPath});
    // A program that could not be started also has a nonzero code (-1), so an empty list means a
    // successful run that printed no lines.
    if (r.exitCode != 0) return std::nullopt;
    std::vector<T> out;
    std::istringstream text(r.output);
    for (std::string line; std::getline(text, line);) {
        std::istringstream fields(line);
        out.push_back(parse(fields));
    }
    return out;
}

}  // namespace

bool writeOracleZip(const std::string& hostPath, const std::vector<OracleEntry>& entries) {
    std::vector<std::string> argv = {"/usr/bin/python3", scriptPath(), "write", hostPath};
    for (const OracleEntry& e : entries) {
        argv.push_back(kindName(e.kind));
        argv.push_back(toHex(e.name));
        // Empty data still adds an empty argument, which keeps the groups of three aligned. The
        // contents travel as arguments, so entries must stay within the system's argument size
        // limits.
        argv.push_back(toHex(e.data));
    }
    return runProcess(argv).exitCode == 0;
}

std::optional<std::vector<OracleMember>> readOracleZip(const std::string& hostPath) {
    return oracleLines<OracleMember>("read", hostPath, [](std::istringstream& fields) {
        std::string name, data, time;
        std::getline(fields, name, '\t');
        std::getline(fields, data, '\t');
        // Reads the rest of the line, so the time may contain blanks.
        std::getline(fields, time);
        return OracleMember{fromHex(name), fromHex(data), time};
    });
}

std::optional<std::vector<OracleEntryInfo>> readOracleZipInfo(const std::string& hostPath) {
    return oracleLines<OracleEntryInfo>("info", hostPath, [](std::istringstream& fields) {
        std::string name;
        OracleEntryInfo e{};
        // Hex holds no blanks, so the name reads as one token.
        fields >> name >> e.method >> e.size >> e.crc >> e.externalAttributes;
        e.name = fromHex(name);
        return e;
    });
}

}  // namespace test

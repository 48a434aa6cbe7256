#pragma once
// LHA archives for the LZH codec tests. The committed ones under
// tests/data/codecs/archive/lzh/ are real archives of a small tree (see
// lzhSourceTree), made once by a Java LHA archiver (jlha-utils) with
// LC_ALL=C.UTF-8 and its name conversion, so names are stored in CP932:
//   level0.lzh  jlha a0o5y  text.txt sub/deep/inner.txt 日本.txt
//   level1.lzh  jlha a1zy   text.txt empty.txt sub       (stored, -lh0-)
//   level2.lzh  jlha a2o5y  text.txt empty.txt 日本.txt sub
// The archiver is not needed to run the tests. What it cannot make (a
// "/" in a level 0 name, hostile names, other methods, damaged data,
// hand-made -lh5- blocks) is built here field by field.

#include "codecs/archive/lzh_output.h"
#include "support/test_paths.h"
#include "codecs/archive/zip_records.h"
#include "support/temp_dir.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace test {

inline std::string lzhFixture(const std::string& name) {
    return readHostFile(std::string(DUOPAN_TEST_DATA) + "/codecs/archive/lzh/" + name);
}

// The files of the tree the committed archives hold, by host path.
inline std::map<std::string, std::string> lzhSourceTree() {
    std::string text;
    for (int i = 0; i < 60; ++i)
        text += "line " + std::to_string(i % 7) + ": the quick brown fox jumps over the lazy dog\r\n";
    std::string inner;
    for (int i = 0; i < 5; ++i) inner += "inside the subfolder, inside the subfolder\r\n";
    std::string japanese;
    // 日本語のテキスト in CP932
    for (int i = 0; i < 3; ++i) japanese += "\x93\xfa\x96\x7b\x8c\xea\x82\xcc\x83\x65\x83\x4c\x83\x58\x83\x67";
    return {{"text.txt", text},
            {"empty.txt", ""},
            {"sub/deep/inner.txt", inner},
            {"\xe6\x97\xa5\xe6\x9c\xac.txt", japanese}};  // 日本.txt
}

// The times the built headers carry: seconds since 1970 at level 2, an
// MS-DOS local time (2025-04-11 12:00:00) at levels 0 and 1.
inline constexpr std::uint32_t kLzhUnixTime = 1700000000;
inline constexpr std::uint32_t kLzhDosTime = 0x5A8B6000;

// One member as the tests build it.
struct LzhMember {
    int level = 0;
    std::string method = "-lh0-";
    std::string name;    // the name field (levels 0 and 1) or name extended header (level 2)
    std::string folder;  // a folder extended header (levels 1 and 2; parts separated by 0xFF)
    std::string data;    // the packed data
    std::uint32_t size = 0;  // uncompressed
    std::uint16_t crc = 0;
};

// A stored member of `content`, its size and CRC-16 right.
inline LzhMember storedLzhMember(int level, const std::string& name, const std::string& content) {
    return {level, "-lh0-", name, "", content, static_cast<std::uint32_t>(content.size()),
            codecs::archive::crc16(content)};
}

// An extended header without its size fields: its type byte and data.
inline std::string lzhExtended(int type, const std::string& data) {
    std::string out(1, static_cast<char>(type));
    return out + data;
}

// The header and data of one member.
inline std::string lzhMemberBytes(const LzhMember& m) {
    using codecs::archive::appendU16;
    using codecs::archive::appendU32;
    // Extended headers, each with the size field in front of it.
    std::vector<std::string> extended;
    if (m.level == 2) extended.push_back(lzhExtended(1, m.name));
    if (m.level > 0 && !m.folder.empty()) extended.push_back(lzhExtended(2, m.folder));
    std::uint32_t chainSize = 0;
    for (const std::string& e : extended) chainSize += static_cast<std::uint32_t>(e.size() + 2);
    std::string common;  // offsets 2 to 20: method, sizes, time, attribute, level
    common += m.method;
    appendU32(common, static_cast<std::uint32_t>(m.data.size()) + (m.level == 1 ? chainSize : 0));
    appendU32(common, m.size);
    appendU32(common, m.level == 2 ? kLzhUnixTime : kLzhDosTime);
    common += '\x20';  // attribute
    common += static_cast<char>(m.level);
    std::string out;
    if (m.level < 2) {
        std::string base = common;
        base += static_cast<char>(m.name.size());
        base += m.name;
        appendU16(base, m.crc);
        if (m.level == 1) base += 'U';  // OS
        if (m.level == 1) base += std::string(2, '\0');  // size of the first extended header, set below
        out += static_cast<char>(base.size());  // h: the header is h + 2 bytes
        unsigned sum = 0;
        for (char c : base) sum += static_cast<unsigned char>(c);
        out += static_cast<char>(sum & 0xFF);
        out += base;
    } else {
        std::string base;
        appendU16(base, static_cast<std::uint16_t>(26 + chainSize));  // total header size
        base += common;
        appendU16(base, m.crc);
        base += 'U';
        base += std::string(2, '\0');
        out = base;
    }
    // Each extended header's size goes in the two bytes before it.
    for (const std::string& e : extended) {
        const auto size = static_cast<std::uint16_t>(e.size() + 2);
        out[out.size() - 2] = static_cast<char>(size & 0xFF);
        out[out.size() - 1] = static_cast<char>(size >> 8);
        out += e;
        out += std::string(2, '\0');
    }
    return out + m.data;
}

// An archive of the members, with the end mark (a 0 byte).
inline std::string lzhArchive(const std::vector<LzhMember>& members) {
    std::string out;
    for (const LzhMember& m : members) out += lzhMemberBytes(m);
    return out + '\0';
}

// Bits written most significant first, as -lh5- blocks hold them.
class LzhBitWriter {
public:
    LzhBitWriter& put(std::uint32_t value, int count) {
        for (int i = count; i-- > 0;) {
            m_current = static_cast<unsigned char>(m_current << 1 | (value >> i & 1));
            if (++m_count == 8) flushByte();
        }
        return *this;
    }
    std::string bytes() {
        std::string out = m_bytes;
        if (m_count > 0) out += static_cast<char>(m_current << (8 - m_count));
        return out;
    }

private:
    void flushByte() {
        m_bytes += static_cast<char>(m_current);
        m_current = 0;
        m_count = 0;
    }
    std::string m_bytes;
    unsigned char m_current = 0;
    int m_count = 0;
};

}  // namespace test

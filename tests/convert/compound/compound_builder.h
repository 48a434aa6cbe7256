#pragma once
// Compound files made byte by byte for the reader's tests: the header of
// a file with 512-byte sectors, the FAT in sector 0, the directory in
// sector 1 with its root entry, and setters for each field the reader
// reads, so that a case changes one field of a sound file; and the real
// files LibreOffice made, under tests/data/convert.

#include "support/temp_dir.h"
#include "support/test_paths.h"

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace test {

inline std::string convertFixture(const std::string& name) { return readHostFile(std::string(DUOPAN_SOURCE_DIR) + "/tests/data/convert/" + name); }

class CompoundBuilder {
public:
    static constexpr std::uint32_t kEnd = 0xFFFFFFFE;
    static constexpr std::uint32_t kFree = 0xFFFFFFFF;
    static constexpr std::uint32_t kFatSector = 0xFFFFFFFD;
    static constexpr std::size_t kSector = 512;

    // The header and `sectors` sectors.
    explicit CompoundBuilder(int sectors) : bytes((static_cast<std::size_t>(sectors) + 1) * kSector, '\0') {
        bytes.replace(0, 8, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1");
        put16(0x1A, 0x3E);
        put16(0x1C, 0xFFFE);
        put16(0x1E, 9);  // 512-byte sectors
        put16(0x20, 6);
        put32(0x2C, 1);  // one FAT sector
        put32(0x30, 1);  // the directory from sector 1
        put32(0x38, 4096);
        put32(0x3C, kEnd);
        put32(0x44, kEnd);
        for (int i = 0; i < 109; ++i) put32(0x4C + 4 * static_cast<std::size_t>(i), i == 0 ? 0 : kFree);
        for (std::uint32_t s = 0; s < 128; ++s) link(s, kFree);
        link(0, kFatSector);
        link(1, kEnd);
        entry(0, "Root Entry", kEnd, 0, 5);
    }

    std::string bytes;

    static std::size_t at(std::uint32_t sector) { return (sector + 1) * kSector; }
    void put16(std::size_t pos, std::uint32_t v) {
        bytes[pos] = static_cast<char>(v & 0xFF);
        bytes[pos + 1] = static_cast<char>(v >> 8 & 0xFF);
    }
    void put32(std::size_t pos, std::uint32_t v) {
        put16(pos, v & 0xFFFF);
        put16(pos + 2, v >> 16);
    }
    // The FAT entry of `sector` (the FAT of sector 0 holds 128).
    void link(std::uint32_t sector, std::uint32_t next) { put32(at(0) + 4 * sector, next); }
    // Links the sectors in order; the last ends the chain.
    void chain(const std::vector<std::uint32_t>& sectors) {
        for (std::size_t i = 0; i < sectors.size(); ++i) link(sectors[i], i + 1 < sectors.size() ? sectors[i + 1] : kEnd);
    }
    // Directory entry `index` of the directory in sectors 1, 2, ... in
    // file order; each new entry after the root becomes the right sibling
    // of the one before it (the first one the root's child).
    void entry(int index, std::string_view name, std::uint32_t start, std::uint32_t size, int type = 2) {
        const std::size_t e = entryAt(index);
        bytes.replace(e, 128, 128, '\0');
        for (std::size_t i = 0; i < name.size(); ++i) bytes[e + 2 * i] = name[i];
        put16(e + 0x40, static_cast<std::uint32_t>(name.size() + 1) * 2);
        bytes[e + 0x42] = static_cast<char>(type);
        tree(index, kFree, kFree, kFree);
        put32(e + 0x74, start);
        put32(e + 0x78, size);
        if (index == 1) put32(entryAt(0) + 0x4C, 1);
        if (index > 1) put32(entryAt(index - 1) + 0x48, static_cast<std::uint32_t>(index));
    }
    void tree(int index, std::uint32_t left, std::uint32_t right, std::uint32_t child) {
        const std::size_t e = entryAt(index);
        put32(e + 0x44, left);
        put32(e + 0x48, right);
        put32(e + 0x4C, child);
    }
    // A stream over `sectors`: its chain, its entry and `data` from its
    // first sector on.
    void stream(int index, std::string_view name, const std::vector<std::uint32_t>& sectors, std::string_view data) {
        chain(sectors);
        entry(index, name, sectors.front(), static_cast<std::uint32_t>(data.size()));
        for (std::size_t i = 0; i < sectors.size() && i * kSector < data.size(); ++i)
            bytes.replace(at(sectors[i]), std::min(kSector, data.size() - i * kSector), data.substr(i * kSector, kSector));
    }
    // The mini stream: the root's container over `container`, and the
    // mini FAT (all free) in sector `fatSector`.
    void miniStreamIn(std::uint32_t fatSector, const std::vector<std::uint32_t>& container) {
        chain(container);
        put32(entryAt(0) + 0x74, container.front());
        put32(entryAt(0) + 0x78, static_cast<std::uint32_t>(container.size() * kSector));
        link(fatSector, kEnd);
        put32(0x3C, fatSector);
        put32(0x40, 1);
        m_miniFat = fatSector;
        m_container = container;
        for (std::uint32_t m = 0; m < 128; ++m) miniLink(m, kFree);
    }
    void miniLink(std::uint32_t mini, std::uint32_t next) { put32(at(m_miniFat) + 4 * mini, next); }
    // A small stream over the mini sectors `minis`: their chain, its entry
    // and `data` from its first mini sector on.
    void miniStream(int index, std::string_view name, const std::vector<std::uint32_t>& minis, std::string_view data) {
        for (std::size_t i = 0; i < minis.size(); ++i) miniLink(minis[i], i + 1 < minis.size() ? minis[i + 1] : kEnd);
        entry(index, name, minis.front(), static_cast<std::uint32_t>(data.size()));
        for (std::size_t i = 0; i < minis.size() && i * kMini < data.size(); ++i)
            bytes.replace(at(m_container[minis[i] / 8]) + minis[i] % 8 * kMini, std::min(kMini, data.size() - i * kMini),
                          data.substr(i * kMini, kMini));
    }
    std::size_t entryAt(int index) const { return at(directory[static_cast<std::size_t>(index / 4)]) + static_cast<std::size_t>(index % 4) * 128; }

    std::vector<std::uint32_t> directory{1};  // the directory's sectors in chain order

private:
    static constexpr std::size_t kMini = 64;
    std::uint32_t m_miniFat = 0;
    std::vector<std::uint32_t> m_container;
};

}  // namespace test

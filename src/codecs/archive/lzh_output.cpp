#include "codecs/archive/lzh_output.h"

#include <array>

namespace codecs::archive {
namespace {

// The CRC-16 tables for eight bytes at a time (slicing by eight): table 0
// is the byte-wise one, and table k gives the effect of a byte followed by
// k zero bytes. Byte by byte, the CRC was a tenth of the profile of an
// extraction of many -lh5- members.
using CrcTables = std::array<std::array<std::uint16_t, 256>, 8>;

constexpr CrcTables makeTables() {
    CrcTables tables{};
    for (unsigned n = 0; n < 256; ++n) {
        unsigned c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xA001u ^ (c >> 1) : c >> 1;
        tables[0][n] = static_cast<std::uint16_t>(c);
    }
    for (std::size_t k = 1; k < tables.size(); ++k) {
        for (unsigned n = 0; n < 256; ++n) {
            const unsigned c = tables[k - 1][n];
            tables[k][n] = static_cast<std::uint16_t>((c >> 8) ^ tables[0][c & 0xFF]);
        }
    }
    return tables;
}

constexpr CrcTables kTables = makeTables();

}  // namespace

std::uint16_t crc16(std::string_view data, std::uint16_t crc) {
    unsigned c = crc;
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(data[i]); };
    std::size_t i = 0;
    for (; i + 8 <= data.size(); i += 8) {
        const unsigned low = (c ^ byte(i)) & 0xFF, high = ((c >> 8) ^ byte(i + 1)) & 0xFF;
        c = kTables[7][low] ^ kTables[6][high] ^ kTables[5][byte(i + 2)] ^ kTables[4][byte(i + 3)] ^
            kTables[3][byte(i + 4)] ^ kTables[2][byte(i + 5)] ^ kTables[1][byte(i + 6)] ^ kTables[0][byte(i + 7)];
    }
    for (; i < data.size(); ++i) c = kTables[0][(c ^ byte(i)) & 0xFF] ^ (c >> 8);
    return static_cast<std::uint16_t>(c);
}

LzhOutput::LzhOutput(std::uint64_t size, Writer write) : m_size(size), m_write(std::move(write)) {
    m_piece.reserve(kPieceSize);
}

void LzhOutput::flush() {
    if (m_piece.empty()) return;
    m_crc = crc16(m_piece, m_crc);
    m_write(m_piece);
    m_piece.clear();
}

}  // namespace codecs::archive

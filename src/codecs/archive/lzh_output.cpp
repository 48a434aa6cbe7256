#include "codecs/archive/lzh_output.h"

#include <array>

namespace codecs::archive {
namespace {

constexpr std::array<std::uint16_t, 256> makeTable() {
    std::array<std::uint16_t, 256> table{};
    for (unsigned n = 0; n < 256; ++n) {
        unsigned c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xA001u ^ (c >> 1) : c >> 1;
        table[n] = static_cast<std::uint16_t>(c);
    }
    return table;
}

constexpr std::array<std::uint16_t, 256> kTable = makeTable();

}  // namespace

std::uint16_t crc16(std::string_view data, std::uint16_t crc) {
    unsigned c = crc;
    for (char byte : data) c = kTable[(c ^ static_cast<unsigned char>(byte)) & 0xFF] ^ (c >> 8);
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

#pragma once
// One LZH member's output: its bytes up to the uncompressed size the
// header states, handed to a writer in pieces as they come, and their
// CRC-16 (the LHA format's: polynomial 0xA001, reflected, start value 0),
// so that a member of any size passes through a fixed amount of memory.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace codecs::archive {

// The CRC-16 of `data` continued from `crc` (0 for the first piece).
std::uint16_t crc16(std::string_view data, std::uint16_t crc = 0);

class LzhOutput {
public:
    using Writer = std::function<void(std::string_view piece)>;
    LzhOutput(std::uint64_t size, Writer write);

    // Adds one byte; true once the stated size is reached (no byte is
    // taken after that).
    bool Put(unsigned char byte) {
        if (m_count == m_size) return true;
        m_piece.push_back(static_cast<char>(byte));
        if (m_piece.size() == kPieceSize) flush();
        return ++m_count == m_size;
    }
    bool full() const { return m_count == m_size; }
    // Hands out the bytes held back; call once all are put.
    void flush();
    std::uint16_t crc() const { return m_crc; }

private:
    static constexpr std::size_t kPieceSize = 1 << 16;
    std::uint64_t m_size;
    std::uint64_t m_count = 0;
    Writer m_write;
    std::string m_piece;
    std::uint16_t m_crc = 0;
};

}  // namespace codecs::archive

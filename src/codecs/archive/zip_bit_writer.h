#pragma once
// The bit writer of the deflate encoder: deflate packs its fields least
// significant bit first, each field's bits in order, into a byte stream.

#include <cstdint>
#include <string>

namespace codecs::archive {

class ZipBitWriter {
public:
    // Appends the low `count` bits of `value` (0 to 32 of them); throws
    // kErrBitsHigh above 32 and kErrBitsLow below 0.
    void PutBits(std::uint32_t value, int count);
    // Moves the bits still held into the bytes, the last byte padded with
    // zero bits; the stream is then whole.
    void Flush();
    // The finished bytes so far; the caller may take them away (clear the
    // string) between fields.
    std::string& bytes() { return m_bytes; }

private:
    std::uint64_t m_held = 0;  // bits not yet in m_bytes, the oldest lowest
    int m_heldCount = 0;       // below 32 between calls
    std::string m_bytes;
};

}  // namespace codecs::archive

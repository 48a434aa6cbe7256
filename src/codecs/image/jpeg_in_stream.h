#pragma once
// The JPEG decoder's input: a read-only view over the whole file with the
// byte-aligned reads of the marker segments and the bit reader of the
// entropy-coded data. It never owns the bytes.
//
// Entropy-coded bits are read most significant first through a 64-bit
// window that is refilled a byte at a time: a 0xFF followed by 0x00 gives
// the data byte 0xFF (the 0x00 is stepped over), and a 0xFF followed by
// anything else is a marker, where refilling stops without consuming it.
// So the window never reaches past a marker or the end, and the bits in it
// are exactly the data bits a bit-by-bit reader would still find before
// that marker. A byte-aligned read drops the rest of the window and starts
// at the first byte the window had not taken.

#include "codecs/image/jpeg_errors.h"

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace codecs::image {

class JInStream {
public:
    JInStream(const unsigned char* data, std::size_t length);

    // Byte-aligned reads; each first drops the bits of a partly read byte.
    // JBufferError when the data is used up.
    int GetByte();
    int GetWord();  // big-endian
    void CopyByte(unsigned char* dest, std::size_t n);
    void SkipByte(std::size_t n);
    // The next unread byte; null at the end.
    const unsigned char* GetPosition() const;
    // Byte offset of the next unread byte, for error records.
    std::size_t Offset() const { return static_cast<std::size_t>(m_pos - m_begin); }

    // --- Entropy-coded bits ---
    // Bits known to lie before the next marker or the end. Below 32 the
    // window is topped up to at least 57 where the data allows, so one
    // call covers a code and its extra bits.
    int FillBits() {
        if (m_bitCount < 32 && !m_stopped) refill();
        return m_bitCount;
    }
    // The next n (1..16) bits without taking them; bits past the marker or
    // the end read as 0.
    unsigned PeekBits(int n) const { return static_cast<unsigned>(m_window >> (64 - n)); }
    void DropBits(int n) {
        m_window <<= n;
        m_bitCount -= n;
    }
    // n (0..16) bits, or -1 when fewer lie before the marker or the end.
    int GetBits(int n) {
        if (n == 0) return 0;
        if (FillBits() < n) return -1;
        const int v = static_cast<int>(PeekBits(n));
        DropBits(n);
        return v;
    }

    // The window as a value that a decoding loop keeps in registers: taken
    // with TakeBits, topped up with Fill and handed back with PutBits
    // before any other call on the stream.
    struct BitWindow {
        std::uint64_t bits;
        int count;
        void Drop(int n) {
            bits <<= n;
            count -= n;
        }
    };
    BitWindow TakeBits() const { return {m_window, m_bitCount}; }
    void PutBits(BitWindow w) {
        m_window = w.bits;
        m_bitCount = w.count;
    }
    // FillBits for a window taken from this stream; the common case, eight
    // bytes without a 0xFF, in line.
    int Fill(BitWindow& w) {
        if (w.count < 32 && !m_stopped && !takeWholeBytes(w.bits, w.count)) {
            PutBits(w);
            refill();
            w = TakeBits();
        }
        return w.count;
    }

private:
    // Tops the window up with as many whole bytes as fit when the next
    // eight bytes hold no 0xFF (so no stuffing and no marker); false, and
    // nothing taken, otherwise.
    bool takeWholeBytes(std::uint64_t& window, int& count) {
        if (m_end - m_pos < 8) return false;
        std::uint64_t chunk;
        std::memcpy(&chunk, m_pos, 8);
        // A byte equal to 0xFF has all its bits set: find any such byte.
        const std::uint64_t inverted = ~chunk;
        if (((inverted - 0x0101010101010101ull) & ~inverted & 0x8080808080808080ull) != 0) return false;
        const int take = (64 - count) >> 3;
        const std::uint64_t bigEndian = __builtin_bswap64(chunk);
        window |= (bigEndian >> (64 - 8 * take)) << (64 - 8 * take - count);
        count += 8 * take;
        m_pos += take;
        return true;
    }
    void refill();
    void alignToByte();

    const unsigned char* m_begin;
    const unsigned char* m_pos;  // next byte not yet in the window
    const unsigned char* m_end;
    std::uint64_t m_window = 0;  // bits not yet read, left-aligned
    int m_bitCount = 0;          // valid bits in m_window
    bool m_stopped = false;      // a marker or the end stops refilling
};

}  // namespace codecs::image

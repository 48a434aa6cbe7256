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
    // FillBits for a window taken from this stream.
    int Fill(BitWindow& w) {
        if (w.count < 32 && !m_stopped) {
            PutBits(w);
            refill();
            w = TakeBits();
        }
        return w.count;
    }

private:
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

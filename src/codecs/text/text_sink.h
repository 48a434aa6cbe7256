#pragma once
// The output of a text decoding: a caller's buffer of `cap` bytes, filled
// from `pos` on. No write lands at or past cap - 1, which is kept for the
// terminating zero, so a text that grows in decoding is cut at the
// capacity, never written past it. A two-byte character goes in whole or
// not at all.

#include <cstddef>
#include <string_view>

namespace codecs::text {

struct TextSink {
    char* buf;
    std::size_t cap;
    std::size_t pos;

    bool put(char c) {
        if (pos + 1 >= cap) return false;
        buf[pos++] = c;
        return true;
    }
    bool put2(char a, char b) { return pos + 2 < cap && put(a) && put(b); }
};

// A zero byte shown as a blank: the decoded text is a C string.
constexpr char blankIfZero(char c) { return c == 0 ? ' ' : c; }

// The byte at `i`, 0 past the end of the input.
inline unsigned char byteAt(std::string_view in, std::size_t i) {
    return i < in.size() ? static_cast<unsigned char>(in[i]) : 0;
}

}  // namespace codecs::text

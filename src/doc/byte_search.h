#pragma once
// The byte search behind the text searches: the first place where a run of
// bytes stands in a buffer. It compares 16 places at a time with two bytes
// of the run (the last, and the first or, after a Shift-JIS lead byte, the
// second) and checks the run only where both agree, which on Japanese text
// (a few lead bytes stand everywhere) passes far fewer candidates than a
// first-byte search and runs at memory speed.

#include <cstddef>

namespace doc {

// The first occurrence of needle[0, m) in hay[0, n), or nullptr; hay itself
// for an empty needle.
const char* findBytes(const char* hay, std::size_t n, const char* needle, std::size_t m);

// As findBytes for a needle whose ASCII letters are small, taking either
// case of them in the text. It may also stop where a trail byte reads as a
// capital: the caller checks each place it gives.
const char* findBytesFolded(const char* hay, std::size_t n, const char* needle, std::size_t m);

// The offset of the first byte of p[0, n) that is a, b or c, or `n`.
std::size_t findByteOf(const unsigned char* p, std::size_t n, unsigned char a, unsigned char b, unsigned char c);

}  // namespace doc

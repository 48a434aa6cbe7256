#pragma once
// Shift-JIS (CP932) byte strings as the system handles them inside.
//
// A double-byte character is a lead byte (0x81-0x9F, 0xE0-0xFC) and a trail
// byte (0x40-0xFC). A trail byte can equal an ASCII character: "表" is
// 0x95 0x5C, and 0x5C is the backslash. Every search for an ASCII byte here
// walks the text character by character, as the Japanese Windows ANSI
// functions do, so it never finds a byte inside a character.

#include <cstddef>
#include <string>
#include <string_view>

namespace platform {

constexpr std::size_t npos = std::string_view::npos;

constexpr bool isLeadByte(unsigned char c) {
    return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// Bytes of the character at `i`: 2 for a lead byte followed by a byte, else 1.
inline std::size_t charLength(std::string_view s, std::size_t i) {
    return (isLeadByte(static_cast<unsigned char>(s[i])) && i + 1 < s.size()) ? 2 : 1;
}

// Whether `i` starts a character (is not a trail byte).
bool isCharStart(std::string_view s, std::size_t i);

// First occurrence of the single-byte character `c` at a character start,
// from `from` on (which must be a character start); npos if none.
std::size_t findChar(std::string_view s, char c, std::size_t from = 0);

// Last occurrence of `c` at a character start; npos if none.
std::size_t findLastChar(std::string_view s, char c);

// First occurrence of `pattern` beginning at a character start, from `from`.
std::size_t findText(std::string_view s, std::string_view pattern, std::size_t from = 0);

// ASCII letters lower- or upper-cased; double-byte characters untouched.
std::string makeLower(std::string_view s);
std::string makeUpper(std::string_view s);
// makeLower in place, so that a buffer serves many texts.
void makeLowerInPlace(std::string& s);

// makeLower(a) == makeLower(b), without building either.
bool equalsIgnoringAsciiCase(std::string_view a, std::string_view b);

// Whether `s` ends in `tail`, ASCII letters in either case.
inline bool endsWithIgnoringAsciiCase(std::string_view s, std::string_view tail) {
    return s.size() >= tail.size() && equalsIgnoringAsciiCase(s.substr(s.size() - tail.size()), tail);
}

}  // namespace platform

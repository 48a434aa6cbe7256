#pragma once
// The bytes of an edited hexadecimal dump page (hex_dump.h gives the line
// layout). The user marks each line whose bytes were changed with "*" as
// its first character; the page is rebuilt from the page's own bytes for
// the unmarked lines and from the marked lines' hexadecimal pairs, so a
// marked line with fewer or more pairs shortens or lengthens the file.
//
// Lines are read in order: a line starting "#" ends the reading; a line
// shorter than 10 characters, or whose offset field (characters 4 to 9)
// is not six hexadecimal digits or blanks, is passed over. Offsets are
// the low 24 bits the dump shows, taken relative to the page's start.
// Unmarked lines keep the page's bytes as runs: a run starts at the page
// start, or, after marked lines, at the offset of the first unmarked line
// that follows them (or 16 bytes past the last marked line when none
// follows), and ends at the next marked line's offset or the page's end.
// A marked line gives its pairs from character 12 on, two digits and one
// more column each, passing single blanks (the one after the eighth
// pair); three blanks in a row, a control character, "*" or a character
// that is no hexadecimal digit end it; at most 16 bytes.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace textview::hexdump {

// The page's new bytes for the dump lines shown over `page`, the bytes
// read from the file at offset `pageStart`.
std::string rebuildPage(std::span<const std::string> lines, std::string_view page, std::uint64_t pageStart);

}  // namespace textview::hexdump

#pragma once
// ASCII base-85, the ASCII85Decode filter of PDF streams: five digits
// ("!" to "u", 33 to 117) stand for four bytes, most significant first;
// "z" between groups stands for four zero bytes; "~>" ends the data, and
// a leading "<~" is skipped. A last group of two to four digits gives one
// byte fewer than its digits, as if padded with "u".
//
// White space between digits is ignored. Any other byte (an "x", a "z"
// inside a group, a lone last digit, a group worth more than 2^32 - 1) is
// skipped and counted: data in which such bytes outnumber half its length
// is not ASCII85 at all, and gives nothing.

#include <optional>
#include <string>
#include <string_view>

namespace codecs::text {

// The decoded bytes of `in`, or nothing when it is judged not ASCII85.
// The output is at most 4/5 of the input plus four bytes per "z".
std::optional<std::string> Ascii85Decode(std::string_view in);

}  // namespace codecs::text

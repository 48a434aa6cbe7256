#pragma once
// ASCII hexadecimal, the ASCIIHexDecode filter of PDF streams: two hex
// digits (either case) a byte, white space ignored, ">" the end of the
// data; an odd last digit stands as if a 0 followed it. Other bytes are
// skipped and counted, and data in which they outnumber half the length
// give nothing, as ASCII85 does (ascii85_decode.h).

#include <optional>
#include <string>
#include <string_view>

namespace codecs::text {

std::optional<std::string> AsciiHexDecode(std::string_view in);

}  // namespace codecs::text

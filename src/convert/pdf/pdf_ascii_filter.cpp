/*
 * Decodes ASCII85 or hex text into a new string that replaces the whole buffer, so bytes past
 * `len` are dropped too.
 */
#include "convert/pdf/pdf_ascii_filter.h"

#include "codecs/text/ascii85_decode.h"
#include "codecs/text/ascii_hex_decode.h"

#include <algorithm>
#include <string_view>

namespace convert::pdf {

int decodeAsciiInPlace(std::string& buf, int len, bool hex, bool flate) {
    const std::string_view data = std::string_view(buf).substr(0, static_cast<std::size_t>(std::max(len, 0)));
    buf = (hex ? codecs::text::AsciiHexDecode(data) : codecs::text::Ascii85Decode(data)).value_or(std::string());
    // A result of two bytes or fewer is left whole.
    if (flate && buf.size() > 2) buf.erase(0, 2);
    return static_cast<int>(buf.size());
}

}  // namespace convert::pdf

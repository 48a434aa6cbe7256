#include "codecs/text/utf16_decode.h"

#include <algorithm>
#include <string>
#include <string_view>

#include "platform/encoding.h"

namespace codecs::text {

std::size_t utf16ToSjisInPlace(char* buf, std::size_t start, std::size_t end) {
    std::size_t from = start;
    if (from < end && buf[from] == 0) ++from;
    if (end - from >= 2 && static_cast<unsigned char>(buf[from]) == 0xFF &&
        static_cast<unsigned char>(buf[from + 1]) == 0xFE) {
        from += 2;  // the byte-order mark
    }
    std::size_t units = (end - from) / 2;
    platform::Iconv iconv("CP932", "UTF-16LE");
    std::size_t o = start;
    // Unit by unit keeps each result within the two bytes it came from;
    // a surrogate pair is taken together.
    for (std::size_t u = 0; u < units;) {
        std::size_t take = 1;
        unsigned unit = static_cast<unsigned char>(buf[from + 2 * u]) |
                        static_cast<unsigned char>(buf[from + 2 * u + 1]) << 8;
        if (unit >= 0xD800 && unit <= 0xDBFF && u + 1 < units) take = 2;
        std::string sjis = iconv.convert(std::string_view(buf + from + 2 * u, 2 * take));
        if (sjis.empty()) sjis = "?";
        sjis.resize(std::min(sjis.size(), 2 * take));
        for (char c : sjis) buf[o++] = c == 0 ? ' ' : c;
        u += take;
    }
    return o;
}

}  // namespace codecs::text

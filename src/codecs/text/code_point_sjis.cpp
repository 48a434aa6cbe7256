#include "codecs/text/code_point_sjis.h"

#include "platform/encoding.h"

#include <string>
#include <vector>

namespace codecs::text {
namespace {

std::vector<std::uint16_t> buildBmpTable() {
    std::vector<std::uint16_t> table(0x10000, 0);
    platform::Iconv iconv("CP932", "UTF-16LE", "");
    for (std::uint32_t cp = 1; cp < 0x10000; ++cp) {
        if (cp >= 0xD800 && cp <= 0xDFFF) continue;
        const char unit[2] = {static_cast<char>(cp & 0xFF), static_cast<char>(cp >> 8)};
        const std::string sjis = iconv.convert(std::string_view(unit, 2));
        if (sjis.size() == 1) table[cp] = static_cast<unsigned char>(sjis[0]);
        else if (sjis.size() == 2)
            table[cp] = static_cast<std::uint16_t>(static_cast<unsigned char>(sjis[0]) << 8 |
                                                   static_cast<unsigned char>(sjis[1]));
    }
    return table;
}

}  // namespace

std::uint16_t sjisOfCodePoint(std::uint32_t cp) {
    static const std::vector<std::uint16_t> table = buildBmpTable();
    return cp < table.size() ? table[cp] : 0;
}

int wideToAnsi(const std::uint16_t* units, int count, char* out, int cap) {
    int written = 0;
    for (int i = 0; i < count; ++i) {
        std::uint32_t cp = units[i];
        if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < count && units[i + 1] >= 0xDC00 && units[i + 1] <= 0xDFFF) ++i;
        const std::uint16_t code = cp == 0 ? 0 : sjisOfCodePoint(cp);
        const bool unmapped = cp != 0 && code == 0;
        const int length = !unmapped && code > 0xFF ? 2 : 1;
        if (written + length > cap) break;
        if (unmapped) out[written++] = '?';
        else if (length == 2) {
            out[written++] = static_cast<char>(code >> 8);
            out[written++] = static_cast<char>(code & 0xFF);
        } else out[written++] = static_cast<char>(code);
    }
    return written;
}

}  // namespace codecs::text

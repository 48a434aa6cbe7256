#include "codecs/text/code_point_sjis.h"

#include "platform/encoding.h"

#include <algorithm>
#include <array>
#include <mutex>
#include <string>

namespace codecs::text {
namespace {

// The plane's CP932 codes, each block of 256 code points converted when a
// code point of it is first asked for: a whole plane is 65,536 calls of
// iconv, about 4 ms, a third of a small PDF's conversion, while a text
// uses a few dozen blocks.
class BmpTable {
public:
    std::uint16_t at(std::uint32_t cp) {
        const std::uint32_t block = cp >> 8;
        std::call_once(m_filled[block], [&] { fill(block); });
        return m_codes[cp];
    }

private:
    void fill(std::uint32_t block) {
        platform::Iconv iconv("CP932", "UTF-16LE", "");
        for (std::uint32_t cp = std::max<std::uint32_t>(block << 8, 1); cp < (block + 1) << 8; ++cp) {
            if (cp >= 0xD800 && cp <= 0xDFFF) continue;
            const char unit[2] = {static_cast<char>(cp & 0xFF), static_cast<char>(cp >> 8)};
            const std::string sjis = iconv.convert(std::string_view(unit, 2));
            if (sjis.size() == 1) m_codes[cp] = static_cast<unsigned char>(sjis[0]);
            else if (sjis.size() == 2)
                m_codes[cp] = static_cast<std::uint16_t>(static_cast<unsigned char>(sjis[0]) << 8 |
                                                         static_cast<unsigned char>(sjis[1]));
        }
    }

    std::array<std::once_flag, 256> m_filled;
    std::array<std::uint16_t, 0x10000> m_codes{};
};

}  // namespace

std::uint16_t sjisOfCodePoint(std::uint32_t cp) {
    static BmpTable table;
    return cp < 0x10000 ? table.at(cp) : 0;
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

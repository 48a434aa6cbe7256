#include "codecs/text/code_point_sjis.h"

#include "platform/encoding.h"

#include <atomic>
#include <mutex>
#include <string>

namespace codecs::text {
namespace {

constexpr std::uint32_t kBmpSize = 0x10000;

// CP932 by iconv for one code point; 0 when it has none.
std::uint16_t convertOne(platform::Iconv& iconv, std::uint32_t cp) {
    const char unit[2] = {static_cast<char>(cp & 0xFF), static_cast<char>(cp >> 8)};
    const std::string sjis = iconv.convert(std::string_view(unit, 2));
    if (sjis.size() == 1) return static_cast<unsigned char>(sjis[0]);
    if (sjis.size() == 2) return static_cast<std::uint16_t>(static_cast<unsigned char>(sjis[0]) << 8 | static_cast<unsigned char>(sjis[1]));
    return 0;
}

// The table is filled as code points are met: a process converts a few
// thousand distinct characters at most, where asking iconv for the whole
// plane up front took about 10 ms at each start. An entry holds the code
// plus one, so the zeros of static storage mean "not asked yet"; entries
// are atomic because converters may run on several threads at once.
std::atomic<std::uint16_t> g_table[kBmpSize];
std::mutex g_iconvLock;

std::uint16_t askIconv(std::uint32_t cp) {
    const std::lock_guard<std::mutex> hold(g_iconvLock);
    static platform::Iconv iconv("CP932", "UTF-16LE", "");
    const std::uint16_t code = convertOne(iconv, cp);
    g_table[cp].store(static_cast<std::uint16_t>(code + 1), std::memory_order_relaxed);
    return code;
}

}  // namespace

std::uint16_t sjisOfCodePoint(std::uint32_t cp) {
    if (cp == 0 || cp >= kBmpSize || (cp >= 0xD800 && cp <= 0xDFFF)) return 0;
    const std::uint16_t entry = g_table[cp].load(std::memory_order_relaxed);
    return entry != 0 ? static_cast<std::uint16_t>(entry - 1) : askIconv(cp);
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

/*
 * Converts text between CP932, UTF-8 and UTF-16 by driving iconv in a loop that goes on after
 * characters it refuses. Each string helper builds a short-lived converter, runs it once and,
 * where the caller asked, hands back whether a replacement was needed. The converter notes the
 * kind of its source encoding when made, because that decides how many bytes to step over after a
 * refusal. The CP932 and UTF-8 helpers return pure ASCII input unchanged without opening a
 * converter.
 */
#include "platform/encoding.h"

#include <iconv.h>

#include <cerrno>
#include <cstring>

namespace platform {

namespace {

enum class Source { Utf8, Utf16, DoubleByte, Other };

Source sourceKind(const char* from) {
    if (std::strcmp(from, "UTF-8") == 0) return Source::Utf8;
    if (std::strncmp(from, "UTF-16", 6) == 0) return Source::Utf16;
    if (std::strcmp(from, "CP932") == 0 || std::strcmp(from, "EUC-JP") == 0) return Source::DoubleByte;
    return Source::Other;
}

// Bytes of input that make up the one character iconv refused, so that a
// character becomes one replacement and not one per byte.
std::size_t refusedLength(Source kind, const unsigned char* p, std::size_t left) {
    switch (kind) {
    case Source::Utf8: {
        // The lead byte gives the expected length: E2 82 AC starts with E2, so n is 3 and the
        // three bytes become one replacement. A stray continuation byte such as 0x82 counts as 1.
        std::size_t n = p[0] >= 0xF0 ? 4 : p[0] >= 0xE0 ? 3 : p[0] >= 0xC0 ? 2 : 1;
        if (n > left) return 1;
        // A broken sequence gives up only its first byte, so a valid character right after it is
        // still decoded.
        for (std::size_t i = 1; i < n; ++i)
            if ((p[i] & 0xC0) != 0x80) return 1;
        return n;
    }
    case Source::Utf16: {
        if (left < 2) return left;
        // The unit is put together low byte first, as UTF-16LE stores it. A high surrogate takes
        // the following unit with it: 3D D8 00 DE gives 0xD83D and skips 4 bytes.
        unsigned unit = p[0] | (p[1] << 8);
        return (unit >= 0xD800 && unit < 0xDC00 && left >= 4) ? 4 : 2;
    }
    case Source::DoubleByte:
        return (p[0] >= 0x80 && left >= 2) ? 2 : 1;
    case Source::Other:
        return 1;
    }
    return 1;
}

}  // namespace

Iconv::Iconv(const char* to, const char* from, std::string_view replacement)
    : m_cd(iconv_open(to, from)), m_replacement(replacement) {
    m_sourceKind = static_cast<int>(sourceKind(from));
}

Iconv::~Iconv() {
    if (valid()) iconv_close(static_cast<iconv_t>(m_cd));
}

// iconv_open reports failure as -1 cast to a pointer, not as null.
bool Iconv::valid() const { return m_cd != reinterpret_cast<void*>(-1); }

std::string Iconv::convert(std::string_view input) {
    m_lossless = true;
    std::string out;
    if (!valid()) return out;
    auto cd = static_cast<iconv_t>(m_cd);
    // Puts the descriptor back in its initial state, so an earlier convert() on this object cannot
    // affect this one.
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    // Only a first guess: 100 half-width katakana bytes in CP932 get 216 bytes here but need 300
    // in UTF-8, so the E2BIG branch doubles the buffer to 432.
    out.resize(input.size() * 2 + 16);
    char* in = const_cast<char*>(input.data());
    std::size_t inLeft = input.size();
    std::size_t used = 0;
    const auto kind = static_cast<Source>(m_sourceKind);
    while (inLeft > 0) {
        char* o = out.data() + used;
        std::size_t outLeft = out.size() - used;
        std::size_t r = iconv(cd, &in, &inLeft, &o, &outLeft);
        used = out.size() - outLeft;
        if (r != static_cast<std::size_t>(-1)) break;
        if (errno == E2BIG) {
            // iconv has already moved `in` and `inLeft` past what it converted, so the next round
            // resumes there. The resize may move the buffer, which is why `o` is worked out anew
            // each round.
            out.resize(out.size() * 2);
            continue;
        }
        // EILSEQ (undecodable or unrepresentable) or EINVAL (cut at the end).
        m_lossless = false;
        std::size_t skip = errno == EINVAL
            ? inLeft : refusedLength(kind, reinterpret_cast<unsigned char*>(in), inLeft);
        in += skip;
        inLeft -= skip;
        // Makes room before the memcpy, which does no bounds check of its own.
        if (out.size() - used < m_replacement.size() + 16) out.resize(out.size() * 2 + m_replacement.size());
        std::memcpy(out.data() + used, m_replacement.data(), m_replacement.size());
        used += m_replacement.size();
    }
    out.resize(used);
    return out;
}

bool isAscii(std::string_view s) {
    for (unsigned char c : s)
        if (c >= 0x80) return false;
    return true;
}

std::string sjisToUtf8(std::string_view sjis) {
    if (isAscii(sjis)) return std::string(sjis);
    return Iconv("UTF-8", "CP932").convert(sjis);
}

std::string utf8ToSjis(std::string_view utf8, bool* lossless) {
    if (isAscii(utf8)) {
        if (lossless) *lossless = true;
        return std::string(utf8);
    }
    Iconv cv("CP932", "UTF-8");
    std::string out = cv.convert(utf8);
    if (lossless) *lossless = cv.lossless();
    return out;
}

std::string charsetCodePage(int charset, int ansiCodePage) {
    switch (charset) {
    case 0: return "CP1252";
    case 2: return "CP1252";
    case 77: return "MACINTOSH";
    case 128: return "CP932";
    case 129: return "CP949";
    case 134: return "CP936";
    case 136: return "CP950";
    case 161: return "CP1253";
    case 162: return "CP1254";
    case 177: return "CP1255";
    case 178: return "CP1256";
    case 186: return "CP1257";
    case 204: return "CP1251";
    case 222: return "CP874";
    case 238: return "CP1250";
    case 255: return "CP437";
    // With a charset not listed, an ansiCodePage of 1250 gives "CP1250" and 0 gives "CP932".
    default: return ansiCodePage > 0 ? "CP" + std::to_string(ansiCodePage) : "CP932";
    }
}

std::u16string sjisToUtf16(std::string_view sjis) {
    // The replacement must be a whole UTF-16LE unit of two bytes; a single '?' byte would shift
    // every unit after it. The length is passed because the text holds a NUL.
    std::string bytes = Iconv("UTF-16LE", "CP932", std::string_view("?\0", 2)).convert(sjis);
    std::u16string out(bytes.size() / 2, u'\0');
    for (std::size_t i = 0; i < out.size(); ++i)
        out[i] = static_cast<char16_t>(static_cast<unsigned char>(bytes[2 * i]) |
                                       (static_cast<unsigned char>(bytes[2 * i + 1]) << 8));
    return out;
}

std::string utf16ToSjis(std::u16string_view utf16, bool* lossless) {
    std::string bytes(utf16.size() * 2, '\0');
    for (std::size_t i = 0; i < utf16.size(); ++i) {
        bytes[2 * i] = static_cast<char>(utf16[i] & 0xFF);
        bytes[2 * i + 1] = static_cast<char>(utf16[i] >> 8);
    }
    Iconv cv("CP932", "UTF-16LE");
    std::string out = cv.convert(bytes);
    if (lossless) *lossless = cv.lossless();
    return out;
}

}  // namespace platform

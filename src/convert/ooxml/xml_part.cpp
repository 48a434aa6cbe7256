#include "convert/ooxml/xml_part.h"

#include "codecs/text/code_point_sjis.h"
#include "convert/conversion.h"
#include "platform/file.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <cstdint>
#include <cstring>
#include <new>

namespace convert::ooxml {

namespace {

constexpr int kMemoryInput = 18;
// Encoding declarations are looked for in the head of the part only.
constexpr std::size_t kDeclarationBytes = 79;

// Writes `text` at the start of the buffer, its position kept; minus the
// length written.
int failWith(codecs::text::TextSink& aux, std::string_view text) {
    const std::size_t pos = aux.pos;
    aux.pos = 0;
    appendText(aux, text);
    const int length = static_cast<int>(aux.pos);
    aux.pos = pos;
    return -length;
}

// One UTF-8 character from the lead byte `p[i]` (of `n` bytes) as CP932
// bytes written at `out`; the number of input bytes it took.
std::size_t putUtf8Character(const unsigned char* p, std::size_t n, std::size_t i, char*& out) {
    const auto byteOf = [&](std::size_t k) { return k < n ? p[k] : 0u; };
    const unsigned char b = p[i];
    const bool threeBytes = b >= 0xE0;
    const std::uint32_t cp = threeBytes ? ((b & 0x0Fu) << 12) | ((byteOf(i + 1) & 0x3Fu) << 6) | (byteOf(i + 2) & 0x3Fu)
                                        : ((b & 0x3Fu) << 6) | (byteOf(i + 1) & 0x3Fu);
    const std::uint16_t units[] = {static_cast<std::uint16_t>(cp)};
    char sjis[2] = {0, 0};
    const int written = codecs::text::wideToAnsi(units, 1, sjis, 2);
    *out++ = written > 0 && sjis[0] != 0 ? sjis[0] : ' ';
    if (written == 2 && sjis[1] != 0) *out++ = sjis[1];
    return threeBytes ? 3 : 2;
}

// The declaration's encoding names at `i` within the head: +1 UTF-8, -1
// Shift_JIS, 0 neither.
int encodingMark(const unsigned char* p, std::size_t n, std::size_t i) {
    if (i >= kDeclarationBytes || i + 3 > n) return 0;
    const std::string_view rest(reinterpret_cast<const char*>(p) + i, 3);
    return rest == "UTF" ? 1 : rest == "JIS" ? -1 : 0;
}

// Copies the bytes from `i` on that stay as they are (all but zero and
// UTF-8 lead bytes), eight at a time while no such byte is among them; the
// position of the first other byte (or `n`). While nothing has shrunk the
// text stands where it is read and is not copied.
std::size_t copyPlainRun(const unsigned char* p, std::size_t n, std::size_t i, char*& o) {
    constexpr std::uint64_t kLow = 0x0101010101010101u;
    constexpr std::uint64_t kHigh = 0x8080808080808080u;
    for (; i + 8 <= n; i += 8, o += 8) {
        std::uint64_t x;
        std::memcpy(&x, p + i, 8);
        const bool zero = ((x - kLow) & ~x & kHigh) != 0;
        const bool leadByte = (x & (x << 1) & kHigh) != 0;  // bits 7 and 6 set
        if (zero || leadByte) break;
        if (o != reinterpret_cast<const char*>(p) + i) std::memcpy(o, &x, 8);
    }
    while (i < n && static_cast<unsigned char>(p[i] - 1) < 0xBF) *o++ = static_cast<char>(p[i++]);
    return i;
}

// Turns the part's `n` bytes at the start of `buf` into Shift-JIS text in
// place; its length. A character cut off by the part's end is copied as
// its bytes, and no character grows in CP932, so the text never outgrows
// the part and is never written ahead of the bytes still to be read.
std::size_t convertPartInPlace(std::string& buf, std::size_t n) {
    const auto* p = reinterpret_cast<const unsigned char*>(buf.data());
    char* const start = buf.data();
    char* o = start;
    bool utf8 = true;
    for (std::size_t i = 0; i < n;) {
        if (const int mark = encodingMark(p, n, i)) utf8 = mark > 0;
        // Past the declaration, the bytes that stay as they are (all but
        // zero and UTF-8 lead bytes: the bulk of a part) are copied in one run.
        if (i >= kDeclarationBytes) {
            i = copyPlainRun(p, n, i, o);
            if (i == n) break;
        }
        const unsigned char b = p[i];
        if (b >= 0xC0 && utf8 && i + (b >= 0xE0 ? 2 : 1) < n) {
            i += putUtf8Character(p, n, i, o);
            continue;
        }
        *o++ = b == 0 ? '?' : static_cast<char>(b);
        ++i;
    }
    return static_cast<std::size_t>(o - start);
}

}  // namespace

int LoadXmlPartBytes(XmlPart& part, std::string&& bytes) {
    const std::size_t length = convertPartInPlace(bytes, bytes.size());
    // The slack after the text reads as zeros, as the scanner expects.
    bytes.resize(length);
    bytes.resize(length + kPartSlack, '\0');
    part.buf = std::move(bytes);
    part.length = static_cast<int>(length);
    return part.length;
}

int PartTooLarge(codecs::text::TextSink& aux) { return failWith(aux, memoryText(kMemoryInput)); }

int LoadXmlPartAnsi(XmlPart& part, std::string_view path, codecs::text::TextSink& aux, std::size_t maxBytes) {
    if (path.size() > kMaxPartPath) return 0;
    platform::File file(path, platform::File::Mode::Read);
    const std::int64_t size = file.isOpen() ? file.size() : -1;
    if (size < 0) return failWith(aux, res::LoadStr(res::kStrCannotOpen));
    if (static_cast<std::uint64_t>(size) > maxBytes) return PartTooLarge(aux);
    std::string text;
    try {
        text.assign(static_cast<std::size_t>(size) + kPartSlack, '\0');
    } catch (const std::bad_alloc&) {
        return PartTooLarge(aux);
    }
    text.resize(file.read(text.data(), static_cast<std::size_t>(size)));
    return LoadXmlPartBytes(part, std::move(text));
}

}  // namespace convert::ooxml

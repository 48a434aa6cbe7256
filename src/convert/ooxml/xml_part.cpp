#include "convert/ooxml/xml_part.h"

#include "codecs/text/code_point_sjis.h"
#include "convert/conversion.h"
#include "platform/file.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <cstdint>
#include <new>

namespace convert::ooxml {

namespace {

constexpr int kMemoryInput = 18;
constexpr int kMemoryText = 19;
constexpr std::size_t kReadSpare = 1000;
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

unsigned char byteOf(const std::string& in, std::size_t i) { return i < in.size() ? static_cast<unsigned char>(in[i]) : 0; }

// One UTF-8 character from the lead byte at `i` as CP932 bytes appended to
// `out`; the number of input bytes it took.
std::size_t putUtf8Character(const std::string& in, std::size_t i, std::string& out) {
    const unsigned char b = byteOf(in, i);
    const unsigned char b1 = byteOf(in, i + 1);
    const bool threeBytes = b >= 0xE0;
    const std::uint32_t cp = threeBytes ? ((b & 0x0Fu) << 12) | ((b1 & 0x3Fu) << 6) | (byteOf(in, i + 2) & 0x3Fu)
                                        : ((b & 0x3Fu) << 6) | (b1 & 0x3Fu);
    const std::uint16_t units[] = {static_cast<std::uint16_t>(cp)};
    char sjis[2] = {0, 0};
    const int written = codecs::text::wideToAnsi(units, 1, sjis, 2);
    out.push_back(written > 0 && sjis[0] != 0 ? sjis[0] : ' ');
    if (written == 2 && sjis[1] != 0) out.push_back(sjis[1]);
    return threeBytes ? 3 : 2;
}

// The declaration's encoding names at `i` within the head: +1 UTF-8, -1
// Shift_JIS, 0 neither.
int encodingMark(const std::string& in, std::size_t i) {
    if (i >= kDeclarationBytes) return 0;
    const std::string_view rest = std::string_view(in).substr(i, 3);
    return rest == "UTF" ? 1 : rest == "JIS" ? -1 : 0;
}

// The part's bytes as Shift-JIS text, the slack after its NUL.
std::string convertPart(const std::string& in) {
    std::string out;
    out.reserve(in.size() + kPartSlack);
    bool utf8 = true;
    for (std::size_t i = 0; i < in.size();) {
        const unsigned char b = static_cast<unsigned char>(in[i]);
        if (const int mark = encodingMark(in, i)) utf8 = mark > 0;
        // A character cut off by the part's end is copied as its bytes, so
        // the text never outgrows the part.
        if (b >= 0xC0 && utf8 && i + (b >= 0xE0 ? 2 : 1) < in.size()) {
            i += putUtf8Character(in, i, out);
            continue;
        }
        out.push_back(b == 0 ? '?' : static_cast<char>(b));
        ++i;
    }
    return out;
}

}  // namespace

int LoadXmlPartAnsi(XmlPart& part, std::string_view path, codecs::text::TextSink& aux, std::size_t maxBytes) {
    if (path.size() > kMaxPartPath) return 0;
    platform::File file(path, platform::File::Mode::Read);
    const std::int64_t size = file.isOpen() ? file.size() : -1;
    if (size < 0) return failWith(aux, res::LoadStr(res::kStrCannotOpen));
    if (static_cast<std::uint64_t>(size) > maxBytes) return failWith(aux, memoryText(kMemoryInput));
    std::string in;
    try {
        in.assign(static_cast<std::size_t>(size) + kReadSpare, '\0');
    } catch (const std::bad_alloc&) {
        return failWith(aux, memoryText(kMemoryInput));
    }
    in.resize(file.read(in.data(), static_cast<std::size_t>(size)));
    try {
        std::string text = convertPart(in);
        const int length = static_cast<int>(text.size());
        text.resize(text.size() + kPartSlack, '\0');
        part.buf = std::move(text);
        part.length = length;
        return length;
    } catch (const std::bad_alloc&) {
        return failWith(aux, memoryText(kMemoryText));
    }
}

}  // namespace convert::ooxml

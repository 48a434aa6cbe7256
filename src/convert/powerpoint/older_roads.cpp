#include "convert/powerpoint/older_roads.h"

#include "res/string_ids.h"
#include "res/string_table.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace convert::powerpoint {

namespace {

constexpr std::size_t kOldHeader = 16;
constexpr int kOldSlide = 0x03F4;
constexpr int kOldTextRun = 0x07EE;
constexpr int kOldString = 0x0FBA;

// The read end: read_size, never past the bytes in in_buf.
std::string_view readable(const Conversion& c) {
    return std::string_view(c.in_buf).substr(0, std::min(static_cast<std::size_t>(std::max(c.read_size, 0)), c.in_buf.size()));
}

std::uint8_t byteAt(std::string_view in, std::size_t at) { return at < in.size() ? static_cast<std::uint8_t>(in[at]) : 0; }

// A text record's bytes as lines: a left quote before a digit is an
// apostrophe (a year as '98), lone CRs and vertical tabs break the line,
// NUL and 0xFF are fill.
void writeOldText(Conversion& c, std::string_view text) {
    std::string out;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const auto b = static_cast<std::uint8_t>(text[i]);
        const std::uint8_t next = byteAt(text, i + 1);
        if (b == 0x91 && next >= '0' && next <= '9') out.push_back('\'');
        else if (b == '\r' && next != '\n') out += "\r\n";
        else if (b == 0x0B) out += "\r\n\t";
        else if (b != 0 && b != 0xFF) out.push_back(static_cast<char>(b));
    }
    out += "\r\n";
    appendText(c.out, out);
}

bool zeros(std::string_view in, std::size_t at, std::size_t n) {
    for (std::size_t i = 0; i < n; ++i)
        if (byteAt(in, at + i) != 0) return false;
    return true;
}

}  // namespace

void convertOlderPresentation(Conversion& c, std::size_t pos) {
    const std::string_view in = readable(c);
    while (pos < in.size()) {
        const int type = byteAt(in, pos) | byteAt(in, pos + 1) << 8;
        if (byteAt(in, pos) == 0x00 && byteAt(in, pos + 1) == 0xFF) break;
        const bool shortLength = byteAt(in, pos + 4) == 0xFF && byteAt(in, pos + 5) == 0xFF;
        const bool container = byteAt(in, pos + 4) == 0xFF || byteAt(in, pos + 5) == 0xFF;
        const std::size_t length =
            byteAt(in, pos + 8) | byteAt(in, pos + 9) << 8 | (shortLength ? 0 : byteAt(in, pos + 10) << 16);
        const std::uint8_t flag = byteAt(in, pos + 12), flagHigh = byteAt(in, pos + 13);
        const bool text = (type == kOldTextRun && !container && flag == 0x35 && flagHigh == 0) ||
                          (type == kOldString && flag == 0x30 && flagHigh == 0);
        if (type == kOldSlide) appendText(c.out, std::string(62, '=') + "\r\n");
        if (text) writeOldText(c, in.substr(std::min(pos + kOldHeader, in.size()), length));
        pos += kOldHeader + (container ? 0 : length);
    }
}

// A text record of the salvage pattern: 00 64, four zero bytes from 4 bytes
// after the 64, an optional 00 01 01 01, then 01 00, the text's 16-bit
// length and two zero bytes.
void salvagePresentation(Conversion& c, std::size_t pos) {
    const std::string_view in = readable(c);
    while (pos + 1 < in.size()) {
        if (byteAt(in, pos) != 0x00 || byteAt(in, pos + 1) != 0x64) {
            ++pos;
            continue;
        }
        std::size_t at = pos + 1 + 4;
        if (!zeros(in, at, 4)) {
            pos += 2;
            continue;
        }
        at += 4;
        if (in.substr(std::min(at, in.size()), 4) == std::string_view("\x00\x01\x01\x01", 4)) at += 4;
        if (byteAt(in, at) != 0x01 || byteAt(in, at + 1) != 0x00 || !zeros(in, at + 4, 2)) {
            pos += 2;
            continue;
        }
        const std::size_t length = byteAt(in, at + 2) | byteAt(in, at + 3) << 8;
        at += 6;
        writeOldText(c, in.substr(std::min(at, in.size()), length));
        pos = at + length;
    }
    appendText(c.out, res::LoadString(res::kStrUnsupportedOffice));
}

}  // namespace convert::powerpoint

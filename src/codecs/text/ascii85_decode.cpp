#include "codecs/text/ascii85_decode.h"

#include <cstdint>

namespace codecs::text {
namespace {

bool isWhite(unsigned char b) {
    return b == ' ' || b == '\t' || b == '\r' || b == '\n' || b == '\f' || b == '\0';
}

class Group {
public:
    // Adds one digit; true when the group of five is complete.
    bool add(unsigned char digit) {
        m_value = m_value * 85 + (digit - '!');
        return ++m_count == 5;
    }
    int count() const { return m_count; }
    // Writes the group's bytes (all four, or one fewer than the digits of
    // a short last group); false when the value cannot be four bytes.
    bool flush(std::string& out) {
        const int digits = m_count;
        for (int i = digits; i < 5; ++i) m_value = m_value * 85 + 84;
        m_count = 0;
        const std::uint64_t value = m_value;
        m_value = 0;
        if (value > 0xFFFFFFFFu) return false;
        for (int i = 0; i < digits - 1; ++i) out += static_cast<char>(value >> (24 - 8 * i) & 0xFF);
        return true;
    }

private:
    std::uint64_t m_value = 0;
    int m_count = 0;
};

}  // namespace

std::optional<std::string> Ascii85Decode(std::string_view in) {
    std::string out;
    out.reserve(in.size() / 5 * 4 + 4);
    std::size_t invalid = 0;
    std::size_t at = in.starts_with("<~") ? 2 : 0;
    Group group;
    for (; at < in.size(); ++at) {
        const unsigned char b = static_cast<unsigned char>(in[at]);
        if (b == '~') break;  // "~>", or a bare "~": the end either way
        if (isWhite(b)) continue;
        if (b == 'z' && group.count() == 0) {
            out.append(4, '\0');
        } else if (b < '!' || b > 'u') {
            ++invalid;
        } else if (group.add(b) && !group.flush(out)) {
            invalid += 5;
        }
    }
    if (group.count() == 1) {
        ++invalid;
    } else if (group.count() > 1 && !group.flush(out)) {
        invalid += group.count();
    }
    if (invalid > in.size() / 2) return std::nullopt;
    return out;
}

}  // namespace codecs::text

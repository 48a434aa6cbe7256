#include "codecs/image/packbits_decode.h"

#include <algorithm>

namespace codecs::image {

std::vector<unsigned char> PackBitsDecode(std::string_view data, std::size_t limit) {
    std::vector<unsigned char> out;
    out.reserve(limit);
    std::size_t at = 0;
    while (at < data.size() && out.size() < limit) {
        const int n = static_cast<signed char>(data[at++]);
        if (n >= 0) {
            const std::size_t take = std::min<std::size_t>(static_cast<std::size_t>(n) + 1, data.size() - at);
            out.insert(out.end(), data.begin() + static_cast<std::ptrdiff_t>(at),
                       data.begin() + static_cast<std::ptrdiff_t>(at + take));
            at += take;
        } else if (n != -128 && at < data.size()) {
            out.insert(out.end(), static_cast<std::size_t>(1 - n), static_cast<unsigned char>(data[at++]));
        }
    }
    if (out.size() > limit) out.resize(limit);
    return out;
}

}  // namespace codecs::image

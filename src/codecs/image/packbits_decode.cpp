#include "codecs/image/packbits_decode.h"

#include <algorithm>
#include <cstring>

namespace codecs::image {
namespace {

constexpr std::size_t kLongest = 128;  // the longest literal or repeat

}  // namespace

// Each run is checked against both ends once and then written whole: a
// literal as one copy, a repeat as one fill.
std::size_t PackBitsDecode(std::string_view data, unsigned char* out, std::size_t limit) {
    const auto* in = reinterpret_cast<const unsigned char*>(data.data());
    const unsigned char* const end = in + data.size();
    std::size_t done = 0;
    while (in < end && done < limit) {
        const int n = static_cast<signed char>(*in++);
        if (n >= 0) {
            // A literal, which is what photographs are mostly made of, is
            // copied as a whole 128 bytes where both sides have the room: a
            // copy of fixed size runs as a few vector moves, one of the
            // literal's own length as a slow string move.
            if (static_cast<std::size_t>(end - in) >= kLongest && limit - done >= kLongest) {
                std::memcpy(out + done, in, kLongest);
                in += n + 1;
                done += static_cast<std::size_t>(n) + 1;
                continue;
            }
            const std::size_t take = std::min({static_cast<std::size_t>(n) + 1, static_cast<std::size_t>(end - in), limit - done});
            std::memcpy(out + done, in, take);
            in += take;
            done += take;
        } else if (n != -128 && in < end) {
            const std::size_t take = std::min(static_cast<std::size_t>(1 - n), limit - done);
            std::memset(out + done, *in++, take);
            done += take;
        }
    }
    return done;
}

}  // namespace codecs::image

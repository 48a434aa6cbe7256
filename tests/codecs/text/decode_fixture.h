#pragma once
// Runs a text decoding into a heap buffer of exactly the given capacity, so
// the address sanitizer sees any write past it, and sweeps a decoder with
// corrupted inputs.

#include "codecs/text/text_sink.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace test {

using Decoder = std::function<void(std::string_view in, codecs::text::TextSink& out)>;

// What `decode` writes for `input` with `cap` bytes of room (0: room enough).
inline std::string decodeInto(const Decoder& decode, std::string_view input, std::size_t cap = 0) {
    std::vector<char> buf(cap ? cap : input.size() * 3 + 1000, '#');
    buf.shrink_to_fit();
    codecs::text::TextSink out{buf.data(), buf.size(), 0};
    decode(input, out);
    EXPECT_LT(out.pos, buf.size());
    return std::string(buf.data(), out.pos);
}

// Each byte of `base` cut off, cut before, or replaced by 0xFF and by 0,
// decoded into a buffer only three bytes larger than the input and into
// buffers of one to nine bytes: nothing is written past the capacity.
inline void sweepDecoder(const Decoder& decode, const std::string& base) {
    for (std::size_t i = 0; i < base.size(); ++i) {
        const std::string inputs[] = {base.substr(0, i), base.substr(i), std::string(base).replace(i, 1, "\xFF"),
                                      std::string(base).replace(i, 1, std::string(1, '\0'))};
        for (const std::string& input : inputs) decodeInto(decode, input, input.size() + 3);
    }
    for (std::size_t cap = 1; cap <= 9; ++cap) decodeInto(decode, base, cap);
}

}  // namespace test

#pragma once
// python3's zlib as the independent deflate encoder and decoder of the
// tests: raw deflate streams of given data in zlib's block forms, and the
// data that zlib reads from a stream.

#include <optional>
#include <string>

namespace test {

struct DeflateSettings {
    int level = 6;                    // 0 makes stored blocks
    std::string strategy = "default";  // default, fixed, filtered, huffman or rle
    std::size_t syncEvery = 0;        // a sync flush after every so many input bytes; 0 none
};

// The raw deflate stream of `data`, made through files in the folder
// `hostDir`; nothing when python failed.
std::optional<std::string> zlibDeflate(const std::string& hostDir, const std::string& data,
                                       const DeflateSettings& settings = {});

// What zlib decodes from the raw deflate stream `stream`, through files in
// `hostDir`; nothing when zlib rejects it or it has no final block.
std::optional<std::string> zlibInflate(const std::string& hostDir, const std::string& stream);

}  // namespace test

#pragma once
// python3's zlib as the independent deflate encoder of the tests: raw
// deflate streams of given data in zlib's block forms.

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

}  // namespace test

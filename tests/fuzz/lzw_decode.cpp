// LZW in its GIF, TIFF and two PDF forms over arbitrary bytes (stream_decoder_exercise.h).

#include "fuzz/stream_decoder_exercise.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::decodeLzw(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}

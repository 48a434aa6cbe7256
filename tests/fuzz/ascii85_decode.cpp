// ASCII85 and ASCIIHex over arbitrary bytes (stream_decoder_exercise.h).

#include "fuzz/stream_decoder_exercise.h"

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::decodeAscii85(std::string_view(reinterpret_cast<const char*>(data), size));
    return 0;
}

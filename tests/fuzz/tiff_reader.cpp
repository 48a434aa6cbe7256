// The TIFF reader over arbitrary bytes: it must give a code or a picture
// whose block holds every row its header states, and never read outside
// the input, also after a macro's crop. The picture cap is kept small so
// that a stated size cannot make the fuzzer allocate gigabytes.

#include "codecs/image/tiff_reader.h"
#include "fuzz/picture_checks.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    codecs::image::TiffLoad load = codecs::image::readTiff(bytes, 1 << 22);
    if (!load.error.empty()) return 0;
    fuzz::checkPictureRowsAndCrop(load.picture, data[size - 1]);
    return 0;
}

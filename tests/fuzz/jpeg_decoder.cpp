// The JPEG decoder over arbitrary bytes: it must give a result code or a
// picture whose block holds every row its header states, and never read
// outside the input. The plane limit is kept small so that a stated size
// cannot make the fuzzer allocate gigabytes.

#include "codecs/image/jpeg_reader.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace codecs::image;
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    const JpegLoad load = readJpeg(file, 1 << 22);
    if (load.result != 0) return 0;
    const BITMAPINFOHEADER& h = load.picture.info.bmiHeader;
    const std::size_t rows = (3 * static_cast<std::size_t>(h.biWidth) + 3) / 4 * 4 * static_cast<std::size_t>(h.biHeight);
    if (h.biBitCount != 24 || h.biSizeImage != rows || load.picture.bits.size() < rows) std::abort();
    return 0;
}

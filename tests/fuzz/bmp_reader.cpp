// The BMP reader over arbitrary bytes: it must give a code or a picture
// whose block holds every row its header states, and never read outside
// the input. A decoded picture then goes through the depth conversions
// and the writer, as saving it would. The pixel cap is kept small so that
// a stated size cannot make the fuzzer allocate gigabytes.

#include "codecs/image/bitmap_layout.h"
#include "codecs/image/bmp_reader.h"
#include "codecs/image/bmp_writer.h"
#include "codecs/image/colour_convert.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace codecs::image;
    const std::string_view file(reinterpret_cast<const char*>(data), size);
    BmpLimits limits;
    limits.pixelCap = 1 << 20;
    if (size > 0) limits.crop.bottom = data[size - 1] % 3 == 0 ? 1 : 0;
    PictureLoad load = readBmp(file, limits);
    if (!load.error.empty()) return 0;
    const BITMAPINFOHEADER& h = load.picture.info.bmiHeader;
    if (load.picture.bits.size() < static_cast<std::size_t>(h.biHeight * rowStride(h.biWidth, h.biBitCount)))
        std::abort();
    bmpFileBytes(load.picture.info, load.picture.bits);
    BitmapInfo info = load.picture.info;
    const auto rows24 = expandTo24Bit(load.picture.bits, info);
    reduceColours(rows24, info, 4);
    return 0;
}

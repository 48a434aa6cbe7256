/*
 * Runs one decoder over the file's bytes: Decode follows only when SetData returns 0, and the
 * picture is fetched only when both succeed; otherwise the first non-zero result is returned.
 */
#include "codecs/image/jpeg_reader.h"

#include "codecs/image/jpeg_decoder.h"

namespace codecs::image {

JpegLoad readJpeg(std::string_view file, std::int64_t planeLimit) {
    JpegLoad load;
    JpegDecoder decoder(planeLimit);
    load.result = decoder.SetData(reinterpret_cast<const unsigned char*>(file.data()), file.size());
    if (load.result == 0) load.result = decoder.Decode();
    if (load.result != 0) {
        load.bitmapMemoryFailed = decoder.bitmapMemoryFailed();
        return load;
    }
    int width = 0, height = 0;
    decoder.GetImage(load.picture, width, height, load.components);
    return load;
}

}  // namespace codecs::image

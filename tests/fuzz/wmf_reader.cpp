// The Windows metafile player over arbitrary bytes: a placeable header is
// read when there is one, then the records play onto a surface that reads
// all it is given; nothing may read outside the input or allocate past the
// readers' bitmap cap.

#include "codecs/image/wmf_reader.h"
#include "fuzz/metafile_surface.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    RECT box{0, 0, 100, 60};
    if (const auto header = codecs::image::readPlaceableHeader(bytes)) {
        box = {header->left, header->top, header->right, header->bottom};
        bytes.remove_prefix(codecs::image::kPlaceableHeaderBytes);
    }
    fuzz::ReadingSurface surface;
    codecs::image::playWmf(bytes, box, surface, 200, 120);
    codecs::image::wmfWindowExtent(bytes);
    return 0;
}

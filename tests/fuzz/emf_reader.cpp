// The enhanced metafile player over arbitrary bytes, onto a surface that
// reads all it is given; nothing may read outside the input or allocate
// past the readers' bitmap cap.

#include "codecs/image/emf_reader.h"
#include "fuzz/metafile_surface.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::ReadingSurface surface;
    codecs::image::playEmf(bytes, surface, 200, 120);
    return 0;
}

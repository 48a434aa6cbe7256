// The ZIP directory reader over arbitrary bytes: it must give a code or
// members and never read outside the input. The names it gives are then
// taken apart as an extraction would, so that check sees hostile names too.

#include "codecs/archive/zip_directory.h"
#include "codecs/archive/zip_entry_name.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view archive(reinterpret_cast<const char*>(data), size);
    const codecs::archive::ZipDirectory directory = codecs::archive::readZipDirectory(archive);
    for (const codecs::archive::ZipMember& m : directory.members) codecs::archive::entryNameParts(m.hostName);
    return 0;
}

#pragma once
// What the archive fuzz targets do with an input, shared with the test
// that replays their seeds and the inputs that once failed: read the ZIP
// directory, take each name apart as an extraction would, decode each
// member and the first entry as the memory mode does; and inflate the
// input as a raw stream. Nothing is written to disk. Each must give a code
// or bytes and never touch memory outside the input and its buffers.

#include "codecs/archive/inflate.h"
#include "codecs/archive/zip_directory.h"
#include "codecs/archive/zip_entry_name.h"
#include "codecs/archive/zip_extract.h"

#include <string_view>

namespace fuzz {

// Output caps that keep each run short: no fault needs more to show.
inline constexpr std::uint64_t kFuzzOutputLimit = 1 << 20;

inline void walkZip(std::string_view archive) {
    const codecs::archive::ZipDirectory directory = codecs::archive::readZipDirectory(archive);
    for (const codecs::archive::ZipMember& m : directory.members) {
        codecs::archive::entryNameParts(m.hostName);
        if (!m.isFolder && m.size <= kFuzzOutputLimit) codecs::archive::zipEntryData(archive, m);
    }
    codecs::archive::firstEntryData(archive, kFuzzOutputLimit);
}

inline void inflateStream(std::string_view stream) { codecs::archive::inflateRaw(stream, kFuzzOutputLimit); }

}  // namespace fuzz

#pragma once
// What the archive fuzz targets do with an input, shared with the test
// that replays their seeds and the inputs that once failed: read the ZIP
// directory, take each name apart as an extraction would, decode each
// member and the first entry as the memory mode does; inflate the input as
// a raw stream; and extract it as an LZH archive into a scratch folder,
// the only one that writes to disk. Each must give a code or bytes and
// never touch memory outside the input and its buffers.

#include "codecs/archive/inflate.h"
#include "codecs/archive/lzh_extract.h"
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

// Extracts the input as an LZH archive below `folder` (a system path),
// each member cut off at its first progress report after a few megabytes.
inline void extractLzh(std::string_view archive, const std::string& folder) {
    codecs::archive::LzhOptions options;
    options.progress = [](const std::string&, std::uint64_t written) { return written == 0; };
    codecs::archive::extractLzh(archive, folder, options);
}

}  // namespace fuzz

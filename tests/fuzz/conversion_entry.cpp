// The conversion entry over arbitrary file contents: its content tests and
// the archive tables read windows of the file and must stay within them
// and within the output. The first byte chooses the name the bytes are
// opened under (an archive, an LZH, an unknown or a Word name).

#include "convert/conversion_entry.h"
#include "fuzz/input_file.h"
#include "platform/host_path.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

struct Name {
    const char* file;
    int kind;
};
constexpr Name kNames[] = {{"in.zip", convert::kKindArchive}, {"in.lzh", convert::kKindArchive},
                           {"in.xyz", convert::kKindUnknown}, {"in.doc", convert::kKindWord}};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size == 0) return 0;
    const Name& name = kNames[data[0] % std::size(kNames)];
    const std::filesystem::path file = std::filesystem::temp_directory_path() / ("duopan-fuzz-convert-" + std::string(name.file));
    fuzz::writeInputFile(file, {}, data + 1, size - 1);
    std::vector<char> out(70000, 'x');
    convert::Conversion c;
    c.settings.indata = 512000;
    c.settings.outdata = 60000;
    c.kind = c.doc_kind = name.kind;
    c.out = {out.data(), out.size(), 0};
    const int length = convert::convertFile(c, platform::toSystemPath(file.string()));
    if (length < 0 || static_cast<std::size_t>(length) >= out.size() || out[static_cast<std::size_t>(length)] != 0) std::abort();
    std::filesystem::remove(file);
    return 0;
}

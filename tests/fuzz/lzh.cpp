// The LZH extraction over arbitrary bytes (archive_exercise.h), into a
// scratch folder that is emptied after each input. Nothing may be
// written beside it.

#include "fuzz/archive_exercise.h"
#include "platform/host_path.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

// A folder of this run's own under the temporary folder, holding "out".
const std::filesystem::path& scratch() {
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "duopan-fuzz-lzh-XXXXXX").string();
        if (!mkdtemp(pattern.data())) std::abort();
        return std::filesystem::path(pattern);
    }();
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::filesystem::path out = scratch() / "out";
    fuzz::extractLzh(std::string_view(reinterpret_cast<const char*>(data), size), platform::toSystemPath(out));
    for (const auto& entry : std::filesystem::directory_iterator(scratch()))
        if (entry.path() != out) std::abort();  // a write outside the folder
    std::filesystem::remove_all(out);
    return 0;
}

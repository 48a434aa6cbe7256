// The LZH extraction over arbitrary bytes (archive_exercise.h), into the
// folder "out" of a scratch folder made for each input and removed after
// it. Nothing may be written beside "out".

#include "fuzz/archive_exercise.h"
#include "platform/host_path.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    std::string pattern = (std::filesystem::temp_directory_path() / "duopan-fuzz-lzh-XXXXXX").string();
    if (!mkdtemp(pattern.data())) std::abort();
    const std::filesystem::path scratch(pattern);
    const std::filesystem::path out = scratch / "out";
    fuzz::extractLzh(std::string_view(reinterpret_cast<const char*>(data), size), platform::toSystemPath(out.string()));
    for (const auto& entry : std::filesystem::directory_iterator(scratch))
        if (entry.path() != out) std::abort();  // a write outside the folder
    std::filesystem::remove_all(scratch);
    return 0;
}

// The PDF image path over arbitrary bytes as a whole file: each picture
// asked for and extracted into a work folder made once (pdf_image_exercise.h).

#include "fuzz/pdf_image_exercise.h"
#include "platform/file_ops.h"
#include "platform/host_path.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

std::string workFolder() {
    char host[] = "/tmp/pdf_images_fuzz_XXXXXX";
    if (!::mkdtemp(host)) std::abort();
    const std::string folder = platform::toSystemPath(host);
    platform::createFolder(folder + "\\TMP");
    return folder;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static const std::string folder = workFolder();
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    fuzz::extractPdfPictures(bytes, folder, size > 0 && data[0] % 2 ? 'f' : 'a');
    return 0;
}

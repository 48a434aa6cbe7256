// A mail message through the conversion entry: arbitrary bytes behind a
// compound-file header go through the compound-file step and the walk over
// the directory's property streams. The first byte chooses the attachment
// asked for (0: none) and the second the view; a saved attachment must land
// in the work folder, and the text must stay inside its buffer.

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

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 2) return 0;
    static const std::filesystem::path home = std::filesystem::temp_directory_path() / "duopan-fuzz-mail";
    std::filesystem::create_directories(home / "TMP");
    const std::filesystem::path file = home / "in.msg";
    fuzz::writeInputFile(file, "\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", data + 2, size - 2);
    std::vector<char> out(70000, 'x');
    convert::Conversion c;
    c.settings.indata = 512000;
    c.settings.outdata = 60000;
    c.settings.src_view = data[1] % 2 == 0 ? 0 : 2;
    c.settings.prog_dir = platform::toSystemPath(home.string());
    c.jump_target = data[0] % 4;
    c.kind = c.doc_kind = convert::kKindMail;
    c.out = {out.data(), out.size(), 0};
    const int length = convert::convertFile(c, platform::toSystemPath(file.string()));
    if (length < 0 || static_cast<std::size_t>(length) >= out.size() || out[static_cast<std::size_t>(length)] != 0) std::abort();
    if (!c.src_path.empty() && c.src_path.rfind(c.settings.prog_dir + "\\TMP\\TMP_", 0) != 0) std::abort();
    return 0;
}

// A PowerPoint 97 presentation or an Office Open XML presentation package
// to text as one process, for the benchmark against LibreOffice's
// conversion: the file is converted as the document converts a ".ppt" or
// ".pptx" file (a package is unpacked into a work folder below a fresh
// program folder), with the read limit raised to the file's size, and the
// text is written to standard output.
//   ppt_to_text_run FILE

#include "convert/conversion_entry.h"
#include "platform/host_path.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    struct stat st {};
    if (argc < 2 || ::stat(argv[1], &st) != 0) {
        std::fprintf(stderr, "usage: ppt_to_text_run FILE\n");
        return 2;
    }
    const int size = static_cast<int>(st.st_size);
    std::vector<char> out(static_cast<std::size_t>(size) * 4 + 1000000);
    convert::Conversion c;
    c.settings.indata = size + 1;
    c.settings.outdata = static_cast<int>(out.size()) - 9000;
    c.settings.n_tbl = 19000;
    const std::string name = argv[1];
    const bool package = name.size() > 5 && name.compare(name.size() - 5, 5, ".pptx") == 0;
    c.kind = c.doc_kind = package ? convert::kKindPptx : convert::kKindPowerPoint;
    char programFolder[] = "/tmp/duopan-bench-ppt-XXXXXX";
    if (package && ::mkdtemp(programFolder) == nullptr) return 2;
    c.settings.prog_dir = platform::toSystemPath(programFolder);
    c.out = {out.data(), out.size(), 0};
    const int length = convert::convertFile(c, platform::toSystemPath(name));
    if (package) std::filesystem::remove_all(programFolder);
    std::fwrite(out.data(), 1, static_cast<std::size_t>(length), stdout);
    return 0;
}

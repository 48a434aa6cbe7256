// A PowerPoint 97 presentation to text as one process, for the benchmark
// against LibreOffice's conversion: the file is converted as the document
// converts a ".ppt" file, with the read limit raised to the file's size,
// and the text is written to standard output.
//   ppt_to_text_run FILE

#include "convert/conversion_entry.h"
#include "platform/host_path.h"

#include <sys/stat.h>

#include <cstdio>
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
    c.kind = c.doc_kind = convert::kKindPowerPoint;
    c.out = {out.data(), out.size(), 0};
    const int length = convert::convertFile(c, platform::toSystemPath(argv[1]));
    std::fwrite(out.data(), 1, static_cast<std::size_t>(length), stdout);
    return 0;
}

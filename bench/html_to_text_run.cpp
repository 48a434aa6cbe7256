// HTML to text as one process, for the benchmark against w3m -dump: the
// page is converted as the document converts an ".html" file (the
// conversion entry reads it whole within a read limit of its size) and the
// text is written to standard output, as w3m writes its own.
//   html_to_text_run FILE

#include "convert/conversion_entry.h"
#include "platform/host_path.h"

#include <sys/stat.h>

#include <cstdio>
#include <vector>

int main(int argc, char** argv) {
    struct stat st {};
    if (argc < 2 || ::stat(argv[1], &st) != 0) {
        std::fprintf(stderr, "usage: html_to_text_run FILE\n");
        return 2;
    }
    const int size = static_cast<int>(st.st_size);
    std::vector<char> out(static_cast<std::size_t>(size) * 2 + 9000);
    convert::Conversion c;
    c.settings.indata = size + 1;
    c.settings.outdata = size * 2;
    c.kind = c.doc_kind = convert::kKindHtml;
    c.out = {out.data(), out.size(), 0};
    const int length = convert::convertFile(c, platform::toSystemPath(argv[1]));
    std::fwrite(out.data(), 1, static_cast<std::size_t>(length), stdout);
    return 0;
}

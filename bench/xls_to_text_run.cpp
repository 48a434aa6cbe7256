// A binary workbook to text as one process, for the benchmark against
// LibreOffice's headless CSV conversion: the file is converted as the
// document converts an ".xls" with its read limits raised to the file
// (input, output and cell table), and the text goes to standard output.
//   xls_to_text_run FILE CELLS

#include "convert/conversion_entry.h"
#include "convert/sheet/zeroed_table.h"
#include "platform/host_path.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
    struct stat st {};
    if (argc < 3 || ::stat(argv[1], &st) != 0) {
        std::fprintf(stderr, "usage: xls_to_text_run FILE CELLS\n");
        return 2;
    }
    const int size = static_cast<int>(st.st_size);
    const int cells = std::atoi(argv[2]);
    const int outdata = size * 4 + 1000000;
    // Zeroed as the document's buffer is, by pages only where the text goes.
    convert::ZeroedTable<char> out(static_cast<std::size_t>(outdata) + 9000);
    convert::Conversion c;
    c.settings.indata = size + 1;
    c.settings.outdata = outdata;
    c.settings.n_tbl = cells + 1000;
    c.kind = c.doc_kind = convert::kKindExcel;
    c.out = {out.data(), out.size(), 0};
    const int length = convert::convertFile(c, platform::toSystemPath(argv[1]));
    std::fwrite(out.data(), 1, static_cast<std::size_t>(length), stdout);
    return 0;
}

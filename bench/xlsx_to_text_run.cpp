// An xlsx workbook to text as one process, for the benchmark against
// LibreOffice's headless CSV conversion: the file is converted as the
// document converts an ".xlsx" with its read limits raised to the file
// (input, output and cell table), and the text goes to standard output;
// with "peak" the process prints only its peak resident memory in MB.
//   xlsx_to_text_run FILE CELLS [peak]

#include "convert/conversion_entry.h"
#include "convert/sheet/zeroed_table.h"
#include "peak_memory.h"
#include "platform/host_path.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

int main(int argc, char** argv) {
    struct stat st {};
    if (argc < 3 || ::stat(argv[1], &st) != 0) {
        std::fprintf(stderr, "usage: xlsx_to_text_run FILE CELLS [peak]\n");
        return 2;
    }
    const bool peak = argc > 3 && std::strcmp(argv[3], "peak") == 0;
    const int size = static_cast<int>(st.st_size);
    const int cells = std::atoi(argv[2]);
    const int outdata = cells * 24 + 1000000;
    convert::ZeroedTable<char> out(static_cast<std::size_t>(outdata) + 9000);
    char work[] = "/tmp/xlsx_to_text_run.XXXXXX";
    if (!::mkdtemp(work)) return 2;
    convert::Conversion c;
    c.settings.indata = size + 1;
    c.settings.outdata = outdata;
    c.settings.n_tbl = cells + 1000;
    c.settings.prog_dir = platform::toSystemPath(work);
    c.kind = c.doc_kind = convert::kKindXlsx;
    c.out = {out.data(), out.size(), 0};
    const int length = convert::convertFile(c, platform::toSystemPath(argv[1]));
    ::rmdir((std::string(work) + "/TMP").c_str());
    ::rmdir(work);
    if (peak) std::printf("%.1f\n", bench::residentMB("VmHWM:"));
    else std::fwrite(out.data(), 1, static_cast<std::size_t>(length), stdout);
    return 0;
}

// xlsx workbooks to text: our converter as a whole process against
// LibreOffice's headless CSV conversion of the same file, at 1x, 4x, 16x
// and 64x the cells (64x is a sheet of about four million cells), rounds
// interleaved, ratios ours / LibreOffice as min and median. Both sides
// start a process, read the package and decode every cell of the first
// sheet (the workbooks have one): ours lays the cells out as the text
// pane's table with its read limits raised to the file and writes it to a
// pipe, LibreOffice writes them as a CSV file. Also our time per cell,
// which should stay flat, and the process's peak memory against the size
// of the unpacked worksheet, which should stay under four times it. The
// workbooks are made once by LibreOffice from generated CSV files
// (Japanese text, numbers, dates) and cached under the build folder;
// without soffice the benchmark says so and is skipped. An argument names
// another build of xlsx_to_text_run to time in place of this one's (to
// compare two versions on the same files).

#include "bench_process.h"
#include "interleaved.h"
#include "workbook_bench.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

using bench::fileSize;
using bench::kColumns;
using bench::onPath;
using bench::soffice;

constexpr int kBaseRows = 4096;
constexpr int kRounds = 3;

// The bytes of the worksheet parts once unpacked, as python's zipfile lists them.
double unpackedSheetMB(const std::string& path) {
    const std::string sizes = bench::runProcess({"python3", "-c",
                                                 "import sys, zipfile\n"
                                                 "print(sum(i.file_size for i in zipfile.ZipFile(sys.argv[1]).infolist()"
                                                 " if i.filename.startswith('xl/worksheets/sheet')))",
                                                 path}).output;
    return std::atof(sizes.c_str()) / 1e6;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string run = argc > 1 ? argv[1] : XLSX_TO_TEXT_RUN;
    if (!onPath("soffice")) {
        std::printf("soffice not found: the xlsx benchmark needs LibreOffice (libreoffice-calc-nogui) and is skipped\n");
        return 0;
    }
    const std::string cache = XLSX_BENCH_CACHE;
    ::mkdir(cache.c_str(), 0755);
    const std::string profile = cache + "/profile";
    const std::string csvOut = cache + "/csv";
    ::mkdir(csvOut.c_str(), 0755);
    double perCellAtOne = 0;
    for (const int scale : {1, 4, 16, 64}) {
        const int rows = kBaseRows * scale;
        const int cells = rows * kColumns;
        const std::string path = bench::generatedWorkbook(cache, profile, rows, "xlsx", "Calc MS Excel 2007 XML");
        const std::string count = std::to_string(cells);
        bench::Samples ours;
        for (int i = 0; i < kRounds; ++i) ours.seconds.push_back(bench::runProcess({run, path, count}).seconds);
        const double perCell = ours.min() / cells * 1e9;
        if (scale == 1) perCellAtOne = perCell;
        const double peak = std::atof(bench::runProcess({run, path, count, "peak"}).output.c_str());
        const double sheet = unpackedSheetMB(path);
        std::printf("%2dx: %d cells, %.1f MB (sheet %.1f MB unpacked): ours min %.1f ms, %.1f ns a cell (%.2f of 1x), peak %.1f MB (%.2f of the sheet)\n",
                    scale, cells, fileSize(path) / 1e6, sheet, ours.min() * 1e3, perCell, perCell / perCellAtOne, peak, peak / sheet);
        bench::Samples mine, peer;
        bench::interleave(kRounds, mine, peer, [&] { return bench::runProcess({run, path, count}).seconds; },
                          [&] { return bench::runProcess(soffice(profile, {"--convert-to", "csv", "--outdir", csvOut, path})).seconds; });
        bench::printRatio("process / soffice --convert-to csv", mine, peer);
    }
    return 0;
}

// Binary workbooks to text: our converter as a whole process against
// LibreOffice's headless CSV conversion of the same Excel 97-2003 file
// (interleaved, ratios ours / LibreOffice as min and median), and our
// converter's time per cell at 1x, 4x and 16x the cells (16x is a workbook
// of about 20 MB), which should stay flat. The workbooks are made once by
// LibreOffice from generated CSV files (Japanese text, numbers, dates) and
// cached under the build folder; without soffice the benchmark says so and
// is skipped.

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

constexpr int kBaseRows = 4096;  // 16x is 65,536 rows, the most a sheet of this format holds
constexpr int kRounds = 5;  // LibreOffice's times vary by a fifth from run to run

}  // namespace

int main() {
    if (!onPath("soffice")) {
        std::printf("soffice not found: the workbook benchmark needs LibreOffice (libreoffice-calc-nogui) and is skipped\n");
        return 0;
    }
    const std::string cache = XLS_BENCH_CACHE;
    ::mkdir(cache.c_str(), 0755);
    const std::string profile = cache + "/profile";
    const std::string csvOut = cache + "/csv";
    ::mkdir(csvOut.c_str(), 0755);
    double perCellAtOne = 0;
    for (const int scale : {1, 4, 16}) {
        const int rows = kBaseRows * scale - (scale == 16 ? 1 : 0);
        const int cells = rows * kColumns;
        const std::string path = bench::generatedWorkbook(cache, profile, rows, "xls", "MS Excel 97");
        bench::Samples ours;
        for (int i = 0; i < kRounds; ++i) ours.seconds.push_back(bench::runProcess({XLS_TO_TEXT_RUN, path, std::to_string(cells)}).seconds);
        const double perCell = ours.min() / cells * 1e9;
        if (scale == 1) perCellAtOne = perCell;
        std::printf("%2dx: %d cells, %.1f MB: ours min %.1f ms, %.1f ns a cell (%.2f of 1x)\n", scale, cells, fileSize(path) / 1e6,
                    ours.min() * 1e3, perCell, perCell / perCellAtOne);
        if (scale != 16) continue;
        bench::Samples mine, peer;
        bench::interleave(kRounds, mine, peer, [&] { return bench::runProcess({XLS_TO_TEXT_RUN, path, std::to_string(cells)}).seconds; },
                          [&] { return bench::runProcess(soffice(profile, {"--convert-to", "csv", "--outdir", csvOut, path})).seconds; });
        bench::printRatio("process / soffice --convert-to csv", mine, peer);
    }
    return 0;
}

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
#include "peer_lookup.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kColumns = 16;
constexpr int kBaseRows = 4096;  // 16x is 65,536 rows, the most a sheet of this format holds
constexpr int kRounds = 3;

const char* const kWords[] = {"東京都千代田区", "大阪府大阪市", "北海道札幌市", "福岡県福岡市", "京都府京都市", "愛知県名古屋市"};

long fileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

// rows x 16 cells: an id, distinct Japanese texts, numbers with and
// without decimals, a percent and a date.
void writeCsv(const std::string& path, int rows) {
    std::ofstream out(path, std::ios::binary);
    for (int r = 0; r < rows; ++r) {
        out << r;
        for (int col = 1; col < kColumns; ++col) {
            out << ',';
            switch (col % 5) {
            case 0: out << kWords[(r + col) % 6] << r * 7 + col << "番地"; break;
            case 1: out << (r * 37 + col) % 100000; break;
            case 2: out << (r % 1000) * 1.25 + col; break;
            case 3: out << (r % 97) << '%'; break;
            default: out << 2000 + r % 30 << '-' << 1 + r % 12 << '-' << 1 + r % 28; break;
            }
        }
        out << '\n';
    }
}

std::vector<std::string> soffice(const std::string& profile, const std::vector<std::string>& args) {
    std::vector<std::string> command = {"soffice", "-env:UserInstallation=file://" + profile, "--headless"};
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

// The workbook of `rows` rows, made by LibreOffice when not cached yet.
std::string workbook(const std::string& cache, const std::string& profile, int rows) {
    const std::string base = cache + "/book-" + std::to_string(rows);
    if (bench::nonEmptyFile(base + ".xls")) return base + ".xls";
    writeCsv(base + ".csv", rows);
    bench::runProcess(soffice(profile, {"--infilter=CSV:44,34,76,1", "--convert-to", "xls:MS Excel 97", "--outdir", cache, base + ".csv"}));
    return base + ".xls";
}

}  // namespace

int main() {
    if (!bench::onPath("soffice")) {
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
        const std::string path = workbook(cache, profile, rows);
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

#pragma once
// What the workbook benchmarks share: the generated sheets (CSV files of
// Japanese text, numbers, percents and dates that LibreOffice turns into
// the workbooks), and the look-ups of soffice and of cached files.

#include "bench_process.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

namespace bench {

inline constexpr int kColumns = 16;

inline const char* const kWords[] = {"東京都千代田区", "大阪府大阪市", "北海道札幌市", "福岡県福岡市", "京都府京都市", "愛知県名古屋市"};

inline bool onPath(const char* program) {
    const char* path = std::getenv("PATH");
    std::string dirs = path ? path : "";
    for (std::size_t at = 0; at <= dirs.size();) {
        std::size_t end = dirs.find(':', at);
        if (end == std::string::npos) end = dirs.size();
        const std::string candidate = dirs.substr(at, end - at) + "/" + program;
        if (::access(candidate.c_str(), X_OK) == 0) return true;
        at = end + 1;
    }
    return false;
}

inline bool exists(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && st.st_size > 0;
}

inline long fileSize(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 ? static_cast<long>(st.st_size) : 0;
}

// rows x 16 cells: an id, distinct Japanese texts, numbers with and
// without decimals, a percent and a date.
inline void writeCsv(const std::string& path, int rows) {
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

inline std::vector<std::string> soffice(const std::string& profile, const std::vector<std::string>& args) {
    std::vector<std::string> command = {"soffice", "-env:UserInstallation=file://" + profile, "--headless"};
    command.insert(command.end(), args.begin(), args.end());
    return command;
}

// The workbook of `rows` rows as a `extension` file, made by LibreOffice
// with the filter `filter` when not cached yet.
inline std::string generatedWorkbook(const std::string& cache, const std::string& profile, int rows, const std::string& extension,
                                     const std::string& filter) {
    const std::string base = cache + "/book-" + std::to_string(rows);
    if (exists(base + "." + extension)) return base + "." + extension;
    writeCsv(base + ".csv", rows);
    runProcess(soffice(profile, {"--infilter=CSV:44,34,76,1", "--convert-to", extension + ":" + filter, "--outdir", cache, base + ".csv"}));
    return base + "." + extension;
}

}  // namespace bench

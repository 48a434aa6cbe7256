// PDF to text: our converter as a whole process against pdftotext -layout
// on the same file (interleaved, ratios ours / pdftotext as min and
// median), on the committed LibreOffice export of two pages of Japanese
// text and on LibreOffice exports of 30, 120 and 480 pages, whose time
// per page should stay flat. The many-page files are made once by
// LibreOffice and cached under the build folder; without pdftotext the
// benchmark says so and is skipped, without soffice it measures the
// committed file alone.

#include "bench_process.h"
#include "interleaved.h"
#include "peer_lookup.h"

#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kBasePages = 30;
constexpr int kLinesPerPage = 40;
constexpr int kRounds = 7;

// A text of `pages` pages of numbered Japanese and Western lines, made a
// PDF by LibreOffice Writer when not cached yet.
std::string manyPages(const std::string& cache, int pages) {
    const std::string base = cache + "/pages-" + std::to_string(pages);
    if (bench::nonEmptyFile(base + ".pdf")) return base + ".pdf";
    {
        std::ofstream out(base + ".txt", std::ios::binary);
        for (int i = 0; i < pages * kLinesPerPage; ++i)
            out << "第" << i + 1 << "行　吾輩は猫である。名前はまだ無い。 line " << i + 1 << " of the text.\n";
    }
    bench::runProcess({"soffice", "-env:UserInstallation=file://" + cache + "/profile", "--headless", "--convert-to", "pdf",
                       "--outdir", cache, base + ".txt"});
    return base + ".pdf";
}

double ours(const std::string& path) { return bench::runProcess({PDF_TO_TEXT_RUN, path}).seconds; }
double pdftotext(const std::string& path) { return bench::runProcess({"pdftotext", "-layout", path, "-"}).seconds; }

void compare(const std::string& name, const std::string& path) {
    bench::Samples mine, peer;
    bench::interleave(kRounds, mine, peer, [&] { return ours(path); }, [&] { return pdftotext(path); });
    bench::printRatio(name + " / pdftotext -layout", mine, peer);
}

}  // namespace

int main() {
    if (!bench::onPath("pdftotext")) {
        std::printf("pdftotext not found: the PDF benchmark needs poppler-utils and is skipped\n");
        return 0;
    }
    compare("ja_text.pdf (2 pages)", std::string(DUOPAN_SOURCE_DIR) + "/tests/data/convert/pdf/ja_text.pdf");
    if (!bench::onPath("soffice")) {
        std::printf("soffice not found: the many-page files need LibreOffice Writer and are left out\n");
        return 0;
    }
    const std::string cache = PDF_BENCH_CACHE;
    ::mkdir(cache.c_str(), 0755);
    double perPageAtOne = 0;
    for (const int scale : {1, 4, 16}) {
        const int pages = kBasePages * scale;
        const std::string path = manyPages(cache, pages);
        bench::Samples mine;
        for (int i = 0; i < 3; ++i) mine.seconds.push_back(ours(path));
        const double perPage = mine.min() / pages * 1e6;
        if (scale == 1) perPageAtOne = perPage;
        std::printf("%2dx: %d pages: ours min %.1f ms, %.1f us a page (%.2f of 1x)\n", scale, pages, mine.min() * 1e3, perPage,
                    perPage / perPageAtOne);
        compare(std::to_string(pages) + " pages", path);
    }
    return 0;
}

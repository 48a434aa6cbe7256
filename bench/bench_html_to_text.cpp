// HTML to text on pages made of real Japanese text (the manual pages of
// the corpus, as paragraphs, headings, links and tables in UTF-8): our
// converter in process (MB/s), and as a whole process against w3m -dump of
// the same file, interleaved, printing the ratios (ours / w3m) as min and
// median. The page stays below the converter's limit of 1,000,000 rounds
// of its main loop (a longer page is cut there, and w3m would do more).

#include "convert/conversion_entry.h"
#include "platform/encoding.h"
#include "platform/host_path.h"

#include "bench_process.h"
#include "interleaved.h"
#include "ja_corpus.h"

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 7;

// The corpus as a page: a heading every 40 lines, a link in every tenth
// paragraph, and a table of three columns every 200 lines.
std::string pageOfCorpus(std::size_t mb) {
    const std::string text = platform::sjisToUtf8(bench::jaCorpusOfSize(mb));
    std::string page = "<html><head><meta charset=\"utf-8\"><title>manual</title></head><body>\n";
    std::size_t line = 0;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        std::string row = text.substr(at, end - at);
        if (!row.empty() && row.back() == '\r') row.pop_back();
        at = end + 1;
        ++line;
        if (line % 200 == 0) {
            page += "<table border=1><tr><th>項目</th><th>内容</th><th>備考</th></tr><tr><td>" + row +
                    "</td><td>設定</td><td>" + std::to_string(line) + "</td></tr></table>\n";
        } else if (line % 40 == 0) {
            page += "<h2>" + row + "</h2>\n";
        } else if (line % 10 == 0) {
            page += "<p><a href=\"https://example.org/man/" + std::to_string(line) + ".html\">" + row + "</a></p>\n";
        } else {
            page += "<p>" + row + "</p>\n";
        }
    }
    return page + "</body></html>\n";
}

double inProcessSeconds(const std::string& path, std::size_t size) {
    std::vector<char> out(size * 2 + 9000);
    convert::Conversion c;
    c.settings.indata = static_cast<int>(size) + 1;
    c.settings.outdata = static_cast<int>(size) * 2;
    c.kind = c.doc_kind = convert::kKindHtml;
    c.out = {out.data(), out.size(), 0};
    const auto start = std::chrono::steady_clock::now();
    convert::convertFile(c, platform::toSystemPath(path));
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

}  // namespace

int main() {
    for (const std::size_t mb : {1}) {
        const std::string page = pageOfCorpus(mb);
        const std::string path = "/tmp/duopan-bench-page-" + std::to_string(mb) + ".html";
        std::ofstream(path, std::ios::binary) << page;
        std::printf("\npage of %zu bytes (%s)\n", page.size(), path.c_str());
        bench::Samples inProcess;
        for (int i = 0; i < kRounds; ++i) inProcess.seconds.push_back(inProcessSeconds(path, page.size()));
        std::printf("in process: min %.1f MB/s, median %.1f MB/s\n", page.size() / inProcess.min() / 1e6,
                    page.size() / inProcess.median() / 1e6);
        bench::Samples ours, w3m;
        bench::interleave(kRounds, ours, w3m, [&] { return bench::runProcess({HTML_TO_TEXT_RUN, path}).seconds; },
                          [&] { return bench::runProcess({"w3m", "-dump", "-O", "UTF-8", "-cols", "200", path}).seconds; });
        bench::printRatio("process / w3m -dump", ours, w3m);
    }
    return 0;
}

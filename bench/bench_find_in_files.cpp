// Search in files over trees of real Japanese text against grep -rF -c,
// whole process against whole process, in one run.
//
// The trees are the benchmark corpus's manual pages (Shift-JIS, CR LF):
// the pages' own folder (about 1,150 files, 10 MB), and the pages copied
// again and again into sub-folders until the copy holds 10,000 files,
// built once beside the corpus. Ours is find_in_files_run (bench/): the lists' search
// command over the tree's folder as the program runs it, reading each file
// and writing its results file; the peer is grep -rF -c (and -i) over the
// same tree, both from the page cache after a first warming run. Cases are
// interleaved (ours, grep, ours, grep, ...); the ratio of our time over
// grep's is printed from the minimum and from the median. Our hits are
// printed beside grep's matching lines: a line with two hits is one line.

#include "bench_process.h"
#include "interleaved.h"
#include "ja_corpus.h"
#include "platform/encoding.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr std::size_t kTreeFiles = 10000;
constexpr int kRounds = 11;

std::string pagesFolder() { return (fs::path(bench::jaCorpusDir()) / "pages").string(); }

// The many-file tree, made once: copy NNN/manN/PAGE.txt of every page
// until it holds kTreeFiles files.
std::string makeTree() {
    const fs::path pages = pagesFolder();
    const fs::path tree = fs::path(bench::jaCorpusDir()).parent_path() / "find-tree-10000";
    if (fs::exists(tree / "complete")) return (tree / "t").string();
    if (!fs::exists(pages)) {
        std::fprintf(stderr, "%s is missing: install manpages-ja and build with ./build.sh bench\n", pages.c_str());
        std::exit(2);
    }
    fs::remove_all(tree);
    std::vector<fs::path> files;
    for (const auto& e : fs::recursive_directory_iterator(pages))
        if (e.is_regular_file()) files.push_back(e.path());
    std::size_t total = 0;
    for (int copy = 0; total < kTreeFiles; ++copy) {
        char name[16];
        std::snprintf(name, sizeof name, "%03d", copy);
        for (const fs::path& page : files) {
            const fs::path target = tree / "t" / name / page.parent_path().filename() / page.filename();
            fs::create_directories(target.parent_path());
            fs::copy_file(page, target);
            ++total;
        }
    }
    std::ofstream(tree / "complete") << total << "\n";
    return (tree / "t").string();
}

long sumOfCounts(const std::string& grepOutput) {
    long sum = 0;
    for (std::size_t at = 0; at < grepOutput.size();) {
        const std::size_t end = grepOutput.find('\n', at);
        const std::size_t colon = grepOutput.rfind(':', end);
        if (colon != std::string::npos && colon >= at) sum += std::atol(grepOutput.c_str() + colon + 1);
        if (end == std::string::npos) break;
        at = end + 1;
    }
    return sum;
}

void searchTree(const std::string& tree, const std::vector<std::string>& env) {
    struct Case {
        const char* name;
        const char* utf8;  // what the user types
        bool ignoreCase;
    } cases[] = {
        {"frequent word (ファイル)", "ファイル", false},
        {"frequent word (する)", "する", false},
        {"rare word (設定ファイル)", "設定ファイル", false},
        {"ASCII word (option)", "option", false},
        {"ASCII word ignoring case (OPTION)", "OPTION", true},
    };
    std::size_t files = 0;
    std::uintmax_t bytes = 0;
    for (const auto& e : fs::recursive_directory_iterator(tree))
        if (e.is_regular_file()) ++files, bytes += e.file_size();
    std::printf("\nsearch in files over %s (%zu files, %.1f MB): ours / grep -rF -c\n", tree.c_str(), files,
                static_cast<double>(bytes) / (1 << 20));
    for (const Case& c : cases) {
        std::vector<std::string> ours = {FIND_IN_FILES_RUN, tree, c.utf8};
        if (c.ignoreCase) ours.push_back("-i");
        // grep gets the Shift-JIS bytes of the text, as our process converts it.
        const std::string needle = platform::utf8ToSjis(c.utf8);
        std::vector<std::string> peer = {"grep", "-rF", "-c"};
        if (c.ignoreCase) peer.push_back("-i");
        peer.push_back("--");
        peer.push_back(needle);
        peer.push_back(tree);
        std::string oursHits, peerLines;
        bench::runProcess(ours, env);
        bench::runProcess(peer);
        bench::Samples a, b;
        bench::interleave(kRounds, a, b,
                          [&] {
                              const bench::ProcessRun r = bench::runProcess(ours, env);
                              oursHits = r.output;
                              return r.seconds;
                          },
                          [&] {
                              const bench::ProcessRun r = bench::runProcess(peer);
                              peerLines = std::to_string(sumOfCounts(r.output));
                              return r.seconds;
                          });
        while (!oursHits.empty() && oursHits.back() == '\n') oursHits.pop_back();
        bench::printRatio(c.name, a, b);
        std::printf("    hits %s, grep's matching lines %s\n", oursHits.c_str(), peerLines.c_str());
    }
}

}  // namespace

int main() {
    const std::string tree = makeTree();
    char home[] = "/tmp/bench_find_home_XXXXXX";
    if (!mkdtemp(home)) return 2;
    const std::vector<std::string> env = {std::string("DUOPAN_HOME=") + home};
    searchTree(pagesFolder(), env);
    searchTree(tree, env);
    fs::remove_all(home);
    return 0;
}

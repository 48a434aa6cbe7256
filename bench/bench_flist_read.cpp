// Reading a folder into a file list against the floor: a bare readdir and
// lstat loop over the same folder, in one run with the cases interleaved,
// printed as ratios (min and median).
//
// The folders hold 9,000 and 100,000 files named with Japanese words of
// the real corpus (UTF-8 on disk, as a Japanese desktop names files), with
// sizes that differ, made once in a temporary folder that is drive C: for
// the run (HOME points there). The list's side reads through the whole
// rebuild: the find with its shown names and attributes, a name filter
// that keeps every file, the name sort and the placement into the pane's
// arrays; the 100,000-file folder is above the collection limit, so the
// list keeps its first rows and says that it was cut. The floor lists
// every name and stats as many as the list looked at (all of a folder
// below the limit; how many is printed with the ratios). The list also
// converts and sorts the names it read, which the floor does not. A refresh of an
// empty folder, in the other list, shows the fixed cost of a rebuild.

#include "doc/pkd_doc.h"
#include "filelist/flist_model.h"
#include "platform/drive_table.h"
#include "platform/encoding.h"
#include "platform/folder_tree.h"

#include "ja_corpus.h"
#include "timing_reporter.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <set>
#include <string>
#include <vector>

namespace {

constexpr int kSizes[] = {9000, 100000};

std::string makeTempFolder(const char* name) {
    std::string pattern = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/" + name + "XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

// Distinct runs of two to eight non-ASCII characters of the corpus, in
// UTF-8: the words the file names are made of.
std::vector<std::string> japaneseWords() {
    const std::u16string text = platform::sjisToUtf16(bench::readJaCorpus("ja-manpages.txt"));
    std::set<std::u16string> words;
    std::size_t i = 0;
    while (i < text.size() && words.size() < 5000) {
        std::size_t j = i;
        while (j < text.size() && text[j] >= 0x3000 && j - i < 8) ++j;
        if (j - i >= 2) words.insert(text.substr(i, j - i));
        i = j + 1;
    }
    std::vector<std::string> out;
    for (const std::u16string& w : words) out.push_back(platform::sjisToUtf8(platform::utf16ToSjis(w)));
    return out;
}

void makeFolder(const std::string& folder, int files, const std::vector<std::string>& words) {
    ::mkdir(folder.c_str(), 0755);
    for (int i = 0; i < files; ++i) {
        const std::string name = words[static_cast<std::size_t>(i * 7919) % words.size()] + "_" +
                                 std::to_string((i * 7919) % files) + (i % 5 ? ".txt" : ".Bin");
        const int fd = ::open((folder + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) std::abort();
        if (::ftruncate(fd, i * 13) != 0) std::abort();
        ::close(fd);
    }
}

// Every name of the folder read, as the list reads them all to show the
// first in name order, and the first `most` besides "." and ".." stated;
// their sizes summed.
long long readdirLstat(const std::string& folder, int most) {
    long long total = 0;
    DIR* d = opendir(folder.c_str());
    if (!d) std::abort();
    std::string path = folder + "/";
    const std::size_t base = path.size();
    int seen = 0;
    while (const dirent* e = readdir(d)) {
        if (seen >= most || std::strcmp(e->d_name, ".") == 0 || std::strcmp(e->d_name, "..") == 0) continue;
        ++seen;
        path.resize(base);
        path += e->d_name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0) total += st.st_size;
    }
    closedir(d);
    return total;
}

template <typename Work>
void registerCase(const std::string& name, Work work) {
    benchmark::RegisterBenchmark(name.c_str(), [work](benchmark::State& state) {
        for (auto _ : state) benchmark::DoNotOptimize(work());
    })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1);
}

}  // namespace

int main(int argc, char** argv) {
    const std::string home = makeTempFolder("flist_bench_home");
    const std::string prog = makeTempFolder("flist_bench_prog");
    const std::vector<std::string> words = japaneseWords();
    for (int files : kSizes) makeFolder(home + "/f" + std::to_string(files), files, words);
    ::mkdir((home + "/empty").c_str(), 0755);
    setenv("HOME", home.c_str(), 1);
    setenv("DUOPAN_HOME", prog.c_str(), 1);
    platform::reloadDrives();

    CPkdDoc doc(nullptr, "");
    doc.list1_pane_id = 1;
    doc.list2_pane_id = 2;
    // List 1 reads the large folders, list 2 only the empty one, so that
    // each of its rebuilds is a refresh of the folder it shows.
    FlistModel pane1(doc, 1), pane2(doc, 2);
    for (FlistModel* pane : {&pane1, &pane2}) {
        pane->filter_1 = "_";
        pane->sort_mode = 5;
    }
    doc.sort_1 = doc.sort_2 = 15;
    // The rebuild of `folder` (a name under C:) in the focused list `side`,
    // as a refresh of it.
    const auto rebuild = [&](int side, const std::string& folder) {
        FlistModel& pane = side == 1 ? pane1 : pane2;
        (side == 1 ? pane2 : pane1).list_active = 0;
        pane.list_active = 1;
        doc.focus_side = doc.active_side = side;
        pane.cur_dir = pane.cur_file = (side == 1 ? doc.cur_path_1 : doc.cur_path_2) = "C:\\" + folder;
        doc.update_mode = 3;
        pane.OnUpdate();
        return pane.entry_count;
    };

    // A list's first rebuild takes its path as the program's start does,
    // from list 1's: list 2 is past it before the timing.
    doc.cur_path_1 = "C:\\empty";
    rebuild(2, "empty");

    // The entries the list looks at in each folder: all of them below the
    // collection's limit of fhold rows ("." and ".." among them), else up
    // to the one at which it stops.
    std::vector<int> looked;
    for (int files : kSizes) {
        const std::string folder = "f" + std::to_string(files);
        looked.push_back(std::min(files, doc.fhold - 2));
        registerCase("list/" + std::to_string(files), [=] { return rebuild(1, folder); });
        registerCase("floor/" + std::to_string(files),
                     [=, most = looked.back()] { return readdirLstat(home + "/" + folder, most); });
    }
    registerCase("list/empty", [=] { return rebuild(2, "empty"); });
    registerCase("floor/empty", [=] { return readdirLstat(home + "/empty", 1); });

    InterleavedArgs args(argc, argv, 9);
    benchmark::Initialize(&args.argc(), args.argv());
    TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();

    std::printf("\nRatios, the list's rebuild / a bare readdir + lstat loop over as many entries of the same folder:\n");
    for (std::size_t k = 0; k < std::size(kSizes); ++k) {
        const std::string n = std::to_string(kSizes[k]);
        const std::string label = n + " files, " + std::to_string(looked[k]) + " read" +
                                  (looked[k] < kSizes[k] ? " (the collection's limit)" : "");
        reporter.printSpread(label, "list/" + n, "floor/" + n);
    }
    reporter.printSpread("empty folder", "list/empty", "floor/empty");
    if (::chdir("/") != 0) return 1;
    platform::deleteHostTree(home);
    platform::deleteHostTree(prog);
    return 0;
}

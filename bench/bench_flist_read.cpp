// Reading a 9,000-entry folder into a file list against the floor: a bare
// readdir and lstat loop over the same folder, in the same run, printed as
// a ratio.
//
// The folder holds 9,000 files with names and sizes that differ, made once
// in a temporary folder that is drive C: for the run (HOME points there).
// The list's side reads it through the whole rebuild: the find with its
// shown names and attributes, a name filter that keeps every file, the
// name sort and the placement into the pane's arrays. The floor only lists
// the names and stats them.

#include "doc/pkd_doc.h"
#include "filelist/flist_model.h"
#include "platform/drive_table.h"
#include "platform/folder_tree.h"

#include <benchmark/benchmark.h>

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <map>
#include <string>

namespace {

constexpr int kFiles = 9000;

std::string makeTempFolder(const char* name) {
    std::string pattern = std::string(std::getenv("TMPDIR") ? std::getenv("TMPDIR") : "/tmp") + "/" + name + "XXXXXX";
    if (!mkdtemp(pattern.data())) std::abort();
    return pattern;
}

void makeFolder(const std::string& folder) {
    for (int i = 0; i < kFiles; ++i) {
        char name[64];
        std::snprintf(name, sizeof name, "Entry_%05d_%s.%s", (i * 7919) % kFiles, i % 3 ? "data" : "Note",
                      i % 5 ? "txt" : "bin");
        const int fd = ::open((folder + "/" + name).c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd < 0) std::abort();
        if (::ftruncate(fd, i * 13) != 0) std::abort();
        ::close(fd);
    }
}

long long readdirLstat(const std::string& folder) {
    long long total = 0;
    DIR* d = opendir(folder.c_str());
    if (!d) std::abort();
    std::string path = folder + "/";
    const std::size_t base = path.size();
    while (dirent* e = readdir(d)) {
        path.resize(base);
        path += e->d_name;
        struct stat st {};
        if (::lstat(path.c_str(), &st) == 0) total += st.st_size;
    }
    closedir(d);
    return total;
}

using BestTimes = std::map<std::string, double>;

template <typename Work>
void registerCase(BestTimes& best, const std::string& name, Work work) {
    best[name] = std::numeric_limits<double>::max();
    benchmark::RegisterBenchmark(name.c_str(), [&best, name, work](benchmark::State& state) {
        for (auto _ : state) {
            const auto t0 = std::chrono::steady_clock::now();
            benchmark::DoNotOptimize(work());
            const double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            if (s < best[name]) best[name] = s;
        }
    })->Unit(benchmark::kMillisecond)->UseRealTime();
}

}  // namespace

int main(int argc, char** argv) {
    const std::string home = makeTempFolder("flist_bench_home");
    const std::string prog = makeTempFolder("flist_bench_prog");
    const std::string folder = home + "/big";
    ::mkdir(folder.c_str(), 0755);
    makeFolder(folder);
    setenv("HOME", home.c_str(), 1);
    setenv("DUOPAN_HOME", prog.c_str(), 1);
    platform::reloadDrives();

    CPkdDoc doc(nullptr, "");
    doc.list1_pane_id = 1;
    doc.list2_pane_id = 2;
    FlistModel pane(doc, 1);
    pane.list_active = 1;
    doc.focus_side = doc.active_side = 1;
    pane.cur_dir = pane.cur_file = doc.cur_path_1 = "C:\\big";
    pane.filter_1 = "entry";
    pane.sort_mode = 5;
    doc.sort_1 = 15;

    BestTimes best;
    registerCase(best, "list/read+filter+sort", [&] {
        doc.update_mode = 3;
        pane.OnUpdate();
        return pane.entry_count;
    });
    registerCase(best, "readdir+lstat", [&] { return readdirLstat(folder); });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // The pane holds list_capacity rows; the read, filter and sort saw all 9,000 files.
    if (pane.entry_count != pane.list_capacity) std::fprintf(stderr, "list shows %d rows\n", pane.entry_count);
    std::printf("list/read+filter+sort / readdir+lstat = %.2f (our time over the floor's)\n",
                best["list/read+filter+sort"] / best["readdir+lstat"]);
    if (::chdir("/") != 0) return 1;
    platform::deleteHostTree(home);
    platform::deleteHostTree(prog);
    return 0;
}

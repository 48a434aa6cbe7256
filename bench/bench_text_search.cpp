// The text search engine against the peers a user would pick: memmem (a
// plain byte search that knows nothing of Shift-JIS) and grep -F -c /
// grep -i -F -c on the same file, all in one run, printed as ratios.
//
// The text is 100 MB of Shift-JIS lines (Japanese, ASCII words and the
// needle in varying case on some lines), made once in a temporary file.
// Our search and memmem read the text from memory; grep reads the file
// (from the page cache after the first run) and starts a process, so its
// times include that. grep runs with LC_ALL=C: the text is not UTF-8.

#include "doc/text_search.h"
#include "doc/text_search_pattern.h"
#include "platform/encoding.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

extern char** environ;

namespace {

constexpr std::size_t kTextSize = 100u << 20;

struct Corpus {
    std::string path;
    std::string text;
    ~Corpus() {
        if (!path.empty()) std::remove(path.c_str());
    }
};

// Lines of Japanese and ASCII; one line in 64 holds the needle, with its
// case varied so that only the folded search finds them all.
void makeCorpus(Corpus& c) {
    const std::vector<std::string> pieces = {
        platform::utf8ToSjis("表示設定ファイルを読み込みます。"),
        platform::utf8ToSjis("東京都千代田区　ソフト開発部"),
        platform::utf8ToSjis("ﾊﾝｶｸｶﾀｶﾅ"),
        "The quick brown fox jumps over the lazy dog. ",
        "report_2026.txt 12,345 bytes ",
        platform::utf8ToSjis("検索と置換、文字コード変換"),
    };
    const char* needles[] = {"needle", "NEEDLE", "Needle"};
    std::mt19937 rng(7);
    c.text.reserve(kTextSize + 256);
    int line = 0;
    while (c.text.size() < kTextSize) {
        int parts = 2 + static_cast<int>(rng() % 4);
        for (int i = 0; i < parts; ++i) c.text += pieces[rng() % pieces.size()];
        if (++line % 64 == 0) c.text += needles[rng() % 3];
        c.text += "\r\n";
    }
    char name[] = "/tmp/bench_text_search_XXXXXX";
    int fd = mkstemp(name);
    if (fd < 0) throw std::runtime_error("cannot create the text file");
    close(fd);
    c.path = name;
    std::ofstream(c.path, std::ios::binary).write(c.text.data(), static_cast<std::streamsize>(c.text.size()));
}

// Counts the lines with a hit, as grep -c does, through our engine.
long countWithEngine(const std::string& text, const std::string& typed) {
    std::string pattern, replacement;
    int options = doc::prepareSearchPattern(typed, pattern, replacement, '#');
    long lines = 0;
    int pos = 0;
    const int end = static_cast<int>(text.size());
    int hitPos[1], hitLen[1];
    while (pos < end) {
        int outPos = 0;
        int callOptions = options;
        int hits = doc::searchText(text.data(), nullptr, pattern, replacement, &pos, &outPos, end,
                                   0, &callOptions, hitPos, hitLen, 1, doc::kScanForward);
        if (hits <= 0) break;
        ++lines;
        ++pos;
    }
    return lines;
}

long countWithMemmem(const std::string& text, const std::string& needle) {
    long n = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (const void* hit = memmem(p, static_cast<std::size_t>(end - p), needle.data(), needle.size())) {
        ++n;
        p = static_cast<const char*>(hit) + needle.size();
    }
    return n;
}

// Runs grep with an argument vector and returns the count it prints.
long countWithGrep(const std::vector<std::string>& args) {
    std::vector<char*> argv;
    for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
    argv.push_back(nullptr);
    std::vector<std::string> envStore = {"LC_ALL=C"};
    std::vector<char*> envp;
    for (char** e = environ; *e; ++e) {
        if (std::strncmp(*e, "LC_", 3) != 0 && std::strncmp(*e, "LANG", 4) != 0) envp.push_back(*e);
    }
    envp.push_back(envStore[0].data());
    envp.push_back(nullptr);
    int pipeFds[2];
    if (pipe(pipeFds) != 0) throw std::runtime_error("pipe");
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], 1);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    pid_t pid = 0;
    int rc = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    std::string out;
    char buf[256];
    ssize_t n;
    while ((n = read(pipeFds[0], buf, sizeof buf)) > 0) out.append(buf, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    if (rc != 0) throw std::runtime_error("cannot start grep");
    int status = 0;
    waitpid(pid, &status, 0);
    return std::strtol(out.c_str(), nullptr, 10);
}

// Best wall time of each measured case, for the ratios printed at the end.
using BestTimes = std::map<std::string, double>;

template <class F>
void registerCase(BestTimes& best, const std::string& name, F body) {
    best[name] = 1e30;
    benchmark::RegisterBenchmark(name.c_str(), [&best, name, body](benchmark::State& state) {
        long count = 0;
        for (auto _ : state) {
            auto t0 = std::chrono::steady_clock::now();
            count = body();
            benchmark::DoNotOptimize(count);
            double s = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
            best[name] = std::min(best[name], s);
        }
        state.counters["count"] = static_cast<double>(count);
        state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(kTextSize));
    })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(5);
}

}  // namespace

int main(int argc, char** argv) {
    Corpus corpus;
    makeCorpus(corpus);
    const std::string& text = corpus.text;
    BestTimes best;
    registerCase(best, "engine/literal", [&] { return countWithEngine(text, "needle"); });
    registerCase(best, "engine/folded", [&] { return countWithEngine(text, "nc:needle"); });
    registerCase(best, "memmem/literal", [&] { return countWithMemmem(text, "needle"); });
    registerCase(best, "grep -F -c", [&] {
        return countWithGrep({"grep", "-F", "-c", "needle", corpus.path});
    });
    registerCase(best, "grep -i -F -c", [&] {
        return countWithGrep({"grep", "-i", "-F", "-c", "needle", corpus.path});
    });
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    auto ratio = [&](const char* ours, const char* peer) {
        if (best[ours] >= 1e29 || best[peer] >= 1e29) return;
        std::printf("%-16s / %-14s = %.2f (our time over theirs)\n", ours, peer, best[ours] / best[peer]);
    };
    ratio("engine/literal", "memmem/literal");
    ratio("engine/literal", "grep -F -c");
    ratio("engine/folded", "grep -i -F -c");
    return 0;
}

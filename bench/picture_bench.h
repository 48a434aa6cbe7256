#pragma once
// What the picture benchmarks share: a corpus folder read by form (the
// part of each file name before its first "-"), the ours-against-peer
// cases of every form, run interleaved, and the ratios printed (ours /
// the peer's time: below 1 is faster), the minimum and the median.

#include "timing_reporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace bench {

using Files = std::vector<std::string>;
using Decode = std::size_t (*)(const Files&);

inline constexpr int kPictureRepetitions = 15;

inline std::string readWhole(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

inline std::map<std::string, Files> loadPictureCorpus(const std::filesystem::path& folder) {
    std::map<std::string, Files> forms;
    if (!std::filesystem::is_directory(folder)) return forms;
    for (const auto& e : std::filesystem::directory_iterator(folder)) {
        const std::string name = e.path().filename().string();
        if (!e.is_regular_file() || name.find('-') == std::string::npos) continue;
        forms[name.substr(0, name.find('-'))].push_back(readWhole(e.path()));
    }
    return forms;
}

struct PictureCase {
    std::string ours, peer;
};

// Registers "<form>/ours" and "<form>/<peerName>" over `files`.
inline PictureCase addPictureCase(const std::string& form, const Files& files, Decode ours, const std::string& peerName,
                                  Decode peer) {
    const auto add = [&files](const std::string& name, Decode decode) {
        benchmark::RegisterBenchmark(name.c_str(), [&files, decode](benchmark::State& state) {
            for (auto _ : state) benchmark::DoNotOptimize(decode(files));
        })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime()
            ->Repetitions(kPictureRepetitions)
            ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
            ->ReportAggregatesOnly(true);
    };
    PictureCase c{form + "/ours", form + "/" + peerName};
    add(c.ours, ours);
    add(c.peer, peer);
    return c;
}

// Runs the registered cases interleaved, so that a slow moment of the
// machine falls on both alike, and prints each case's ratios.
inline void runPictureCases(int argc, char** argv, const std::vector<PictureCase>& cases) {
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.push_back(interleave.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The reported names carry the repetitions and the timing.
    const std::string statistic = "/repeats:" + std::to_string(kPictureRepetitions) + "/real_time_";
    for (const PictureCase& c : cases) {
        const auto low = reporter.ratio(c.ours + statistic + "min", c.peer + statistic + "min");
        const auto mid = reporter.ratio(c.ours + statistic + "median", c.peer + statistic + "median");
        if (low && mid) std::printf("%-22s / %-22s min %.3f, median %.3f\n", c.ours.c_str(), c.peer.c_str(), *low, *mid);
    }
}

}  // namespace bench

#pragma once
// The console reporter of the benchmarks that print ratios at the end:
// it keeps each run's real time by benchmark name.

#include <benchmark/benchmark.h>

#include <map>
#include <optional>
#include <string>
#include <vector>

class TimingReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
        ConsoleReporter::ReportRuns(runs);
    }
    // Time of `ours` over time of `peer`; nothing when either did not run.
    std::optional<double> ratio(const std::string& ours, const std::string& peer) const {
        const auto a = m_times.find(ours), b = m_times.find(peer);
        if (a == m_times.end() || b == m_times.end() || b->second <= 0) return std::nullopt;
        return a->second / b->second;
    }

private:
    std::map<std::string, double> m_times;
};

// Runs the registered benchmarks with their repetitions interleaved at
// random, so that a slow moment of the machine falls on ours and the
// peer's alike.
inline void runInterleaved(int argc, char** argv) {
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.push_back(interleave.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}

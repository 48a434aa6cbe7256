#pragma once
// The console reporter of the benchmarks that print ratios at the end:
// it keeps each run's real time by benchmark name, and every repetition's
// real time and counters by case (the function name and its arguments,
// without the iteration and repetition suffixes), so that ratios come out
// as the min and the median over interleaved repetitions.

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>
#include <string>
#include <vector>

class TimingReporter : public benchmark::ConsoleReporter {
public:
    struct Spread {
        double min = 0;
        double median = 0;
    };

    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& run : runs) {
            m_times[run.benchmark_name()] = run.GetAdjustedRealTime();
            if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
            std::string name = run.run_name.function_name;
            if (!run.run_name.args.empty()) name += "/" + run.run_name.args;
            m_samples[name][""].push_back(run.GetAdjustedRealTime());
            for (const auto& [counter, value] : run.counters) m_samples[name][counter].push_back(value);
        }
        ConsoleReporter::ReportRuns(runs);
    }
    // Time of `ours` over time of `peer`; nothing when either did not run.
    std::optional<double> ratio(const std::string& ours, const std::string& peer) const {
        const auto a = m_times.find(ours), b = m_times.find(peer);
        if (a == m_times.end() || b == m_times.end() || b->second <= 0) return std::nullopt;
        return a->second / b->second;
    }
    // Min over min and median over median of two cases' repetitions: their
    // real times, or the counter named `counter`.
    std::optional<Spread> spread(const std::string& ours, const std::string& peer,
                                 const std::string& counter = "") const {
        const std::optional<Spread> a = spreadOf(ours, counter), b = spreadOf(peer, counter);
        if (!a || !b || b->min <= 0 || b->median <= 0) return std::nullopt;
        return Spread{a->min / b->min, a->median / b->median};
    }
    // One line "label  min R  median R" (nothing when a case did not run).
    void printSpread(const std::string& label, const std::string& ours, const std::string& peer,
                     const std::string& counter = "") const {
        if (const auto s = spread(ours, peer, counter))
            std::printf("%-44s min %6.2f  median %6.2f\n", label.c_str(), s->min, s->median);
    }

    // Min and median of one case's repetitions (real times, or `counter`).
    std::optional<Spread> spreadOf(const std::string& name, const std::string& counter = "") const {
        const auto it = m_samples.find(name);
        if (it == m_samples.end()) return std::nullopt;
        const auto values = it->second.find(counter);
        if (values == it->second.end() || values->second.empty()) return std::nullopt;
        std::vector<double> v = values->second;
        std::sort(v.begin(), v.end());
        return Spread{v.front(), v[v.size() / 2]};
    }

private:
    std::map<std::string, double> m_times;
    std::map<std::string, std::map<std::string, std::vector<double>>> m_samples;
};

// The command line of a benchmark whose cases run interleaved: every case
// `repetitions` times, the repetitions of all cases shuffled together, so
// that a slow moment of the machine falls on ours and the peer alike.
// Flags given on the command line come later and win.
class InterleavedArgs {
public:
    InterleavedArgs(int argc, char** argv, int repetitions)
        : m_flags{"--benchmark_enable_random_interleaving=true",
                  "--benchmark_repetitions=" + std::to_string(repetitions)} {
        m_args.push_back(argv[0]);
        for (std::string& flag : m_flags) m_args.push_back(flag.data());
        m_args.insert(m_args.end(), argv + 1, argv + argc);
        m_argc = static_cast<int>(m_args.size());
    }
    int& argc() { return m_argc; }
    char** argv() { return m_args.data(); }

private:
    std::vector<std::string> m_flags;
    std::vector<char*> m_args;
    int m_argc = 0;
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

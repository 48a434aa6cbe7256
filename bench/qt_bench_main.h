#pragma once
// The main of a benchmark of Qt widgets: the offscreen platform, a fresh
// program folder (and home folder, which is drive C:, when the cases write
// files there), the cases interleaved, the ratios printed at the end.

#include "timing_reporter.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <functional>

#include <stdlib.h>

namespace bench {

inline int runQtBenchmarks(int argc, char** argv, bool freshHome, const std::function<void(const TimingReporter&)>& printRatios,
                           int rounds = 3) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char home[] = "/tmp/duopan-bench-XXXXXX";
    if (!mkdtemp(home)) return 2;
    setenv("DUOPAN_HOME", home, 1);
    if (freshHome) setenv("HOME", home, 1);
    QApplication app(argc, argv);
    InterleavedArgs args(argc, argv, rounds);
    benchmark::Initialize(&args.argc(), args.argv());
    TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter);
    return 0;
}

}  // namespace bench

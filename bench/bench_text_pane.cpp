// Showing a large Shift-JIS text in the text pane against
// QPlainTextEdit::setPlainText of the same bytes (decoded by the same
// decoder), each up to its first painted screen, in one run with the cases
// interleaved: 10 MB and 50 MB of the real Japanese corpus, wrap off and
// on. The pane goes the program's own way: the document's buffer, its view
// update, the pane's text load into the rich-edit control, then a paint.
// Peak memory is the resident high-water mark above the case's start. The
// ratios (ours / peer) are printed at the end as min and median.
#include "doc/pkd_doc.h"
#include "platform/ui/qt_text.h"
#include "textview/ui/pkd_view.h"

#include <QPlainTextEdit>

#include "ja_corpus.h"
#include "pane_text.h"
#include "peak_memory.h"
#include "qt_bench_main.h"
#include "timing_reporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>

namespace {

const std::string& text(std::size_t mb) {
    static std::map<std::size_t, std::string> texts;  // made once per size
    auto it = texts.find(mb);
    if (it == texts.end()) it = texts.emplace(mb, bench::jaCorpusOfSize(mb)).first;
    return it->second;
}

void peerSetPlainTextAndPaint(benchmark::State& state) {
    const std::string& shown = text(static_cast<std::size_t>(state.range(0)));
    const bench::PeakMemory peak;
    for (auto _ : state) {
        QPlainTextEdit peer;
        peer.setLineWrapMode(state.range(1) ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        peer.resize(800, 600);
        peer.show();
        peer.setPlainText(platform::ui::toQString(shown));
        benchmark::DoNotOptimize(peer.grab());
    }
    state.counters["peak_MB"] = peak.aboveStartMB();
}

void oursPaneShowAndPaint(benchmark::State& state) {
    const std::string& shown = text(static_cast<std::size_t>(state.range(0)));
    const bench::PeakMemory peak;
    for (auto _ : state) {
        CPkdDoc doc(nullptr, "");
        doc.wrap = static_cast<int>(state.range(1));
        CPkdView view(doc);
        view.resize(800, 600);
        view.show();
        if (!bench::fillWholeText(doc, shown)) state.SkipWithError("no memory");
        doc.UpdateAllViews();
        benchmark::DoNotOptimize(view.grab());
    }
    state.counters["peak_MB"] = peak.aboveStartMB();
}

void sizes(benchmark::internal::Benchmark* b) {
    for (int mb : {10, 50})
        for (int wrap : {0, 1}) b->Args({mb, wrap});
    b->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
}

BENCHMARK(peerSetPlainTextAndPaint)->Apply(sizes);
BENCHMARK(oursPaneShowAndPaint)->Apply(sizes);

void printRatios(const TimingReporter& times) {
    std::printf("\nRatios, pane / QPlainTextEdit, to the first painted screen:\n");
    for (const char* args : {"10/0", "10/1", "50/0", "50/1"}) {
        const std::string ours = std::string("oursPaneShowAndPaint/") + args;
        const std::string peer = std::string("peerSetPlainTextAndPaint/") + args;
        times.printSpread(std::string("MB/wrap ") + args + ", time", ours, peer);
        times.printSpread(std::string("MB/wrap ") + args + ", peak memory", ours, peer, "peak_MB");
    }
}

}  // namespace

int main(int argc, char** argv) { return bench::runQtBenchmarks(argc, argv, false, printRatios); }

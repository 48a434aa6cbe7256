// The rich-edit control against Qt's own text classes doing the same work
// on the same data, the real Japanese corpus (manual pages in Shift-JIS
// with CR LF), in one run with the cases interleaved:
//
// - Loading 10 MB and 50 MB of the corpus bytes into the control (StreamIn
//   of text, as the text pane does) against QPlainTextEdit::setPlainText of
//   the same bytes, decoded by the same decoder; real time and the peak of
//   resident memory above the start of the case.
// - Line queries over the loaded 10 MB, unwrapped, so that a display line
//   is a block: the walk over every line (start and bytes of each, as the
//   pane's loops read them with ReadLine) against a walk from block to next
//   block of a QTextDocument holding the same text; LineFromChar, LineIndex
//   and GetLine at random places against the same queries on its blocks
//   (findBlock, findBlockByNumber). The peer's block text is converted to
//   Shift-JIS by the same encoder.
//
// The ratios (ours / peer) are printed at the end as min and median.
#include "platform/ui/qt_text.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "platform/ui/rich_edit_text.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextDocument>

#include "ja_corpus.h"
#include "peak_memory.h"
#include "qt_bench_main.h"
#include "timing_reporter.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using platform::ui::CRichEditCtrl;

constexpr int kQueries = 100000;
constexpr int kLineBuffer = 2000;

const std::string& corpus(std::size_t mb) {
    static std::map<std::size_t, std::string> texts;  // made once per size
    auto it = texts.find(mb);
    if (it == texts.end()) it = texts.emplace(mb, bench::jaCorpusOfSize(mb)).first;
    return it->second;
}

struct Source {
    const std::string* data;
    std::size_t pos;
};

DWORD readChunk(std::uintptr_t cookie, BYTE* buf, long cb, long* pcb) {
    auto* src = reinterpret_cast<Source*>(cookie);
    std::size_t n = std::min<std::size_t>(static_cast<std::size_t>(cb), src->data->size() - src->pos);
    std::memcpy(buf, src->data->data() + src->pos, n);
    src->pos += n;
    *pcb = static_cast<long>(n);
    return 0;
}

void streamIn(CRichEditCtrl& ctrl, const std::string& data) {
    Source src{&data, 0};
    EDITSTREAM es;
    es.dwCookie = reinterpret_cast<std::uintptr_t>(&src);
    es.pfnCallback = readChunk;
    ctrl.StreamIn(SF_TEXT, es);
}

// A shown widget of the size the pane has.
template <typename Widget>
std::unique_ptr<Widget> shown() {
    auto widget = std::make_unique<Widget>();
    widget->resize(800, 600);
    widget->show();
    QApplication::processEvents();
    return widget;
}

// --- loading ---------------------------------------------------------------

template <typename Load>
void measureLoad(benchmark::State& state, Load load) {
    const std::string& bytes = corpus(static_cast<std::size_t>(state.range(0)));
    const bench::PeakMemory peak;
    for (auto _ : state) load(bytes);
    state.counters["peak_MB"] = peak.aboveStartMB();
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * bytes.size()));
}

void oursLoad(benchmark::State& state) {
    auto ctrl = shown<CRichEditCtrl>();
    measureLoad(state, [&](const std::string& bytes) { streamIn(*ctrl, bytes); });
}

void peerLoad(benchmark::State& state) {
    auto peer = shown<QPlainTextEdit>();
    measureLoad(state, [&](const std::string& bytes) { peer->setPlainText(platform::ui::toQString(bytes)); });
}

// --- line queries -----------------------------------------------------------

// The 10 MB text in an unwrapped control, its line count taken.
std::unique_ptr<CRichEditCtrl> loadedCtrl() {
    auto ctrl = shown<CRichEditCtrl>();
    ctrl->SetTargetDevice(nullptr, 1);
    streamIn(*ctrl, corpus(10));
    ctrl->GetLineCount();
    return ctrl;
}

// The same text in a QTextDocument, as the peer's queries read it.
std::unique_ptr<QTextDocument> loadedDocument() {
    auto doc = std::make_unique<QTextDocument>();
    doc->setPlainText(platform::ui::toQString(corpus(10)));
    return doc;
}

// A block's text as GetLine gives it: Shift-JIS, a paragraph end as CR,
// at most nMax bytes, never half a character.
int peerLine(platform::ui::rich_edit::SjisEncoder& encoder, const QTextBlock& block, char* buf, int nMax) {
    std::string bytes = encoder.encode(block.text());
    if (block.next().isValid()) bytes += '\r';
    bytes.resize(platform::ui::rich_edit::cutAtChar(bytes, static_cast<std::size_t>(nMax)));
    std::memcpy(buf, bytes.data(), bytes.size());
    return static_cast<int>(bytes.size());
}

// The walk over every line as the pane's loops make it (find, printing):
// ReadLine of line after line, its start and bytes.
void oursLineWalk(benchmark::State& state) {
    auto ctrl = loadedCtrl();
    const int lines = ctrl->GetLineCount();
    std::string bytes;
    for (auto _ : state) {
        for (int i = 0; i < lines; ++i) {
            benchmark::DoNotOptimize(ctrl->ReadLine(i, kLineBuffer, &bytes));
            benchmark::DoNotOptimize(bytes.data());
        }
    }
    state.counters["lines"] = lines;
}

// The same walk over the blocks, each the next of the one before, its
// start the sum of the lengths before it: no lookup per line (a block's
// position() would walk the document's tree).
void peerLineWalk(benchmark::State& state) {
    auto doc = loadedDocument();
    platform::ui::rich_edit::SjisEncoder encoder;
    char buf[kLineBuffer];
    int lines = 0;
    for (auto _ : state) {
        lines = 0;
        int start = 0;
        for (QTextBlock block = doc->begin(); block.isValid(); start += block.length(), block = block.next(), ++lines) {
            benchmark::DoNotOptimize(start);
            benchmark::DoNotOptimize(peerLine(encoder, block, buf, sizeof buf));
        }
    }
    state.counters["lines"] = lines;
}

// The same random positions (or line numbers) below `limit` for both sides.
std::vector<int> randomBelow(int limit) {
    std::mt19937 rng(3);
    std::vector<int> values(kQueries);
    for (int& v : values) v = static_cast<int>(rng() % static_cast<unsigned>(limit));
    return values;
}

void oursLineFromChar(benchmark::State& state) {
    auto ctrl = loadedCtrl();
    const std::vector<int> positions = randomBelow(static_cast<int>(ctrl->GetTextLength()));
    for (auto _ : state)
        for (int pos : positions) benchmark::DoNotOptimize(ctrl->LineFromChar(pos));
}

void peerLineFromChar(benchmark::State& state) {
    auto doc = loadedDocument();
    const std::vector<int> positions = randomBelow(doc->characterCount() - 1);
    for (auto _ : state)
        for (int pos : positions) benchmark::DoNotOptimize(doc->findBlock(pos).blockNumber());
}

void oursLineIndex(benchmark::State& state) {
    auto ctrl = loadedCtrl();
    const std::vector<int> lines = randomBelow(ctrl->GetLineCount());
    for (auto _ : state)
        for (int line : lines) benchmark::DoNotOptimize(ctrl->LineIndex(line));
}

void peerLineIndex(benchmark::State& state) {
    auto doc = loadedDocument();
    const std::vector<int> lines = randomBelow(doc->blockCount());
    for (auto _ : state)
        for (int line : lines) benchmark::DoNotOptimize(doc->findBlockByNumber(line).position());
}

void oursGetLine(benchmark::State& state) {
    auto ctrl = loadedCtrl();
    const std::vector<int> lines = randomBelow(ctrl->GetLineCount());
    char buf[kLineBuffer];
    for (auto _ : state)
        for (int line : lines) benchmark::DoNotOptimize(ctrl->GetLine(line, buf, sizeof buf));
}

void peerGetLine(benchmark::State& state) {
    auto doc = loadedDocument();
    platform::ui::rich_edit::SjisEncoder encoder;
    const std::vector<int> lines = randomBelow(doc->blockCount());
    char buf[kLineBuffer];
    for (auto _ : state)
        for (int line : lines)
            benchmark::DoNotOptimize(peerLine(encoder, doc->findBlockByNumber(line), buf, sizeof buf));
}

void loadSizes(benchmark::internal::Benchmark* b) {
    b->Arg(10)->Arg(50)->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
}

void queryCase(benchmark::internal::Benchmark* b) { b->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime(); }

BENCHMARK(oursLoad)->Apply(loadSizes);
BENCHMARK(peerLoad)->Apply(loadSizes);
BENCHMARK(oursLineWalk)->Apply(queryCase);
BENCHMARK(peerLineWalk)->Apply(queryCase);
BENCHMARK(oursLineFromChar)->Apply(queryCase);
BENCHMARK(peerLineFromChar)->Apply(queryCase);
BENCHMARK(oursLineIndex)->Apply(queryCase);
BENCHMARK(peerLineIndex)->Apply(queryCase);
BENCHMARK(oursGetLine)->Apply(queryCase);
BENCHMARK(peerGetLine)->Apply(queryCase);

void printRatios(const TimingReporter& times) {
    std::printf("\nRatios, ours / peer (QPlainTextEdit::setPlainText; the same queries on QTextDocument blocks):\n");
    for (const char* mb : {"10", "50"}) {
        const std::string ours = std::string("oursLoad/") + mb, peer = std::string("peerLoad/") + mb;
        times.printSpread(std::string("load ") + mb + " MB, time", ours, peer);
        times.printSpread(std::string("load ") + mb + " MB, peak memory", ours, peer, "peak_MB");
    }
    for (const char* query : {"LineWalk", "LineFromChar", "LineIndex", "GetLine"})
        times.printSpread(std::string(query) + " 10 MB", std::string("ours") + query,
                          std::string("peer") + query);
    // Growth: the 50 MB load over the 10 MB load (5.00 is linear), ours and
    // the peer's.
    times.printSpread("ours 50 MB / 10 MB load (5.00 is linear)", "oursLoad/50", "oursLoad/10");
    times.printSpread("peer 50 MB / 10 MB load", "peerLoad/50", "peerLoad/10");
}

}  // namespace

int main(int argc, char** argv) { return bench::runQtBenchmarks(argc, argv, false, printRatios, 5); }

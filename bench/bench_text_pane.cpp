// Showing a large Shift-JIS text in the text pane against
// QPlainTextEdit::setPlainText of the same text, each up to its first
// painted screen, in one run: 10 MB and 50 MB, wrap off and on. The pane
// goes the program's own way: the document's buffer, its view update,
// the pane's text load into the rich-edit control, then a paint. Peak
// memory is the process's resident high-water mark, reset before each
// case. The ratios (ours / peer) are printed at the end.
#include "doc/pkd_doc.h"
#include "platform/encoding.h"
#include "platform/ui/qt_text.h"
#include "textview/ui/pkd_view.h"

#include <QApplication>
#include <QPlainTextEdit>

#include "timing_reporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace {

constexpr std::size_t kMB = 1u << 20;

// Log lines of mixed Japanese and ASCII, a few long enough to wrap.
std::string makeLog(std::size_t size) {
    const std::string kana = platform::utf8ToSjis("処理を開始しました（日本語のログ行）");
    const std::string wide = platform::utf8ToSjis("全角文字の長い説明文が続きます。");
    std::string text;
    text.reserve(size + 256);
    for (unsigned n = 0; text.size() < size; ++n) {
        text += "2026-12-19 08:00:" + std::to_string(n % 60) + "\tINFO\t" + kana + " #" + std::to_string(n);
        if (n % 9 == 0)
            for (int i = 0; i < 8; ++i) text += wide;
        text += "\r\n";
    }
    return text;
}

const std::string& text(std::size_t mb) {
    static std::map<std::size_t, std::string> texts;  // made once per size
    auto it = texts.find(mb);
    if (it == texts.end()) it = texts.emplace(mb, makeLog(mb * kMB)).first;
    return it->second;
}

// The resident high-water mark in MB, and its reset (Linux clear_refs 5).
double peakResidentMB() {
    std::ifstream status("/proc/self/status");
    std::string key;
    while (status >> key) {
        if (key == "VmHWM:") {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        std::getline(status, key);
    }
    return 0;
}

void resetPeak() { std::ofstream("/proc/self/clear_refs") << "5"; }

void BM_Peer_SetPlainTextAndPaint(benchmark::State& state) {
    const std::size_t mb = static_cast<std::size_t>(state.range(0));
    const QString shown = platform::ui::toQString(text(mb));
    resetPeak();
    for (auto _ : state) {
        QPlainTextEdit peer;
        peer.setLineWrapMode(state.range(1) ? QPlainTextEdit::WidgetWidth : QPlainTextEdit::NoWrap);
        peer.resize(800, 600);
        peer.show();
        peer.setPlainText(shown);
        benchmark::DoNotOptimize(peer.grab());
    }
    state.counters["peak_MB"] = peakResidentMB();
}

void BM_Ours_PaneShowAndPaint(benchmark::State& state) {
    const std::size_t mb = static_cast<std::size_t>(state.range(0));
    const std::string& shown = text(mb);
    resetPeak();
    for (auto _ : state) {
        CPkdDoc doc(nullptr, "");
        doc.outdata = static_cast<int>(shown.size()) + 1000;  // the whole text at once, no paging
        doc.wrap = static_cast<int>(state.range(1));
        CPkdView view(doc);
        view.resize(800, 600);
        view.show();
        if (!doc.GrowTextBuf(static_cast<int>(shown.size()) + 16)) state.SkipWithError("no memory");
        std::memcpy(doc.text_buf.data(), shown.data(), shown.size() + 1);
        doc.text_len = static_cast<int>(shown.size());
        doc.read_size = doc.text_len;
        doc.doc_kind = 9;
        doc.doc_state = 1;
        doc.update_mode = 1;
        doc.cur_path_1 = "C:\\big.log";
        doc.active_side = 1;
        doc.UpdateAllViews();
        benchmark::DoNotOptimize(view.grab());
    }
    state.counters["peak_MB"] = peakResidentMB();
}

void Sizes(benchmark::internal::Benchmark* b) {
    for (int mb : {10, 50})
        for (int wrap : {0, 1}) b->Args({mb, wrap});
    b->Unit(benchmark::kMillisecond)->Iterations(1)->UseRealTime();
}

BENCHMARK(BM_Peer_SetPlainTextAndPaint)->Apply(Sizes);
BENCHMARK(BM_Ours_PaneShowAndPaint)->Apply(Sizes);

void printRatios(const TimingReporter& times) {
    std::printf("\nRatios (time to the first painted screen, pane / QPlainTextEdit):\n");
    for (const char* args : {"10/0", "10/1", "50/0", "50/1"}) {
        const std::string suffix = std::string("/") + args + "/iterations:1/real_time";
        if (const auto r = times.ratio("BM_Ours_PaneShowAndPaint" + suffix, "BM_Peer_SetPlainTextAndPaint" + suffix))
            std::printf("MB/wrap %-6s %6.2f\n", args, *r);
    }
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char home[] = "/tmp/duopan-bench-XXXXXX";
    if (mkdtemp(home)) setenv("DUOPAN_HOME", home, 1);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter);
    return 0;
}

// The rich-edit control against QPlainTextEdit::setPlainText of the same
// text, in one run: streaming a 2 MB RTF and a 10 MB Shift-JIS text in,
// and the display-line queries over the loaded text. The ratios (ours /
// peer) are printed at the end.
#include "platform/encoding.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/rich_edit_ctrl.h"

#include <QApplication>
#include <QPlainTextEdit>
#include <QTextEdit>

#include "timing_reporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <random>
#include <string>

namespace {

using platform::ui::CRichEditCtrl;

constexpr std::size_t kRtfSize = 2u << 20;
constexpr std::size_t kTextSize = 10u << 20;

// Lines of mixed Japanese and ASCII text, some long enough to wrap.
std::string makeSjisText(std::size_t size) {
    const std::string words[] = {platform::utf8ToSjis("日本語の文章"), "ASCII words", platform::utf8ToSjis("表示"),
                                 " 12345 ", platform::utf8ToSjis("（全角）"), "tab\there"};
    std::string text;
    std::mt19937 rng(7);
    while (text.size() < size) {
        int n = 3 + static_cast<int>(rng() % 25);
        for (int i = 0; i < n; ++i) text += words[rng() % 6];
        text += "\r\n";
    }
    return text;
}

// The same kind of text as RTF, with a format change in every line.
std::string makeRtf(std::size_t size, std::string* plain) {
    std::string rtf =
        "{\\rtf1\\ansi\\ansicpg932\\deff0{\\fonttbl{\\f0\\fmodern\\fcharset128 IPAGothic;}"
        "{\\f1\\froman\\fcharset128 IPAMincho;}}{\\colortbl ;\\red200\\green0\\blue0;}\r\n";
    std::string text = makeSjisText(size * 2 / 3);
    std::size_t start = 0;
    int line = 0;
    while (start < text.size() && rtf.size() < size) {
        std::size_t end = text.find("\r\n", start);
        std::string body = text.substr(start, end - start);
        start = end + 2;
        rtf += line % 7 == 0 ? "\\pard\\sl-300\\f1\\fs24\\cf1 " : "\\pard\\f0\\fs20\\cf0 ";
        for (unsigned char c : body) {
            char buf[8];
            if (c >= 0x80) std::snprintf(buf, sizeof buf, "\\'%02x", c);
            else if (c == '\t') std::snprintf(buf, sizeof buf, "\\tab ");
            else std::snprintf(buf, sizeof buf, "%c", c);
            rtf += buf;
        }
        rtf += "{\\b bold}\\par\r\n";
        *plain += body + "bold\r\n";
        ++line;
    }
    rtf += "}";
    return rtf;
}

struct Fixture {
    std::string rtf, rtfPlain;
    std::string text;
    QString rtfPlainQt, textQt;
    Fixture() {
        rtf = makeRtf(kRtfSize, &rtfPlain);
        text = makeSjisText(kTextSize);
        rtfPlainQt = platform::ui::toQString(rtfPlain);
        textQt = platform::ui::toQString(text);
    }
};

const Fixture& fixture() {
    static const Fixture f;  // built once on first use
    return f;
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

void streamIn(CRichEditCtrl& ctrl, unsigned format, const std::string& data) {
    Source src{&data, 0};
    EDITSTREAM es;
    es.dwCookie = reinterpret_cast<std::uintptr_t>(&src);
    es.pfnCallback = readChunk;
    ctrl.StreamIn(format, es);
}

// A shown editor widget of the size the pane has.
template <typename Widget>
std::unique_ptr<Widget> shown() {
    auto widget = std::make_unique<Widget>();
    widget->resize(800, 600);
    widget->show();
    QApplication::processEvents();
    return widget;
}

std::unique_ptr<CRichEditCtrl> makeCtrl() { return shown<CRichEditCtrl>(); }

void BM_Peer_SetPlainText_RtfText(benchmark::State& state) {
    auto peer = shown<QPlainTextEdit>();
    for (auto _ : state) peer->setPlainText(fixture().rtfPlainQt);
}

void BM_Ours_StreamIn_Rtf2MB(benchmark::State& state) {
    auto ctrl = makeCtrl();
    for (auto _ : state) streamIn(*ctrl, SF_RTF, fixture().rtf);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture().rtf.size()));
}

void BM_Peer_SetPlainText_10MB(benchmark::State& state) {
    auto peer = shown<QPlainTextEdit>();
    for (auto _ : state) peer->setPlainText(fixture().textQt);
}

// QTextEdit itself, the base of ours, for scale.
void BM_Base_QTextEditSetPlainText_10MB(benchmark::State& state) {
    auto edit = shown<QTextEdit>();
    for (auto _ : state) edit->setPlainText(fixture().textQt);
}

void BM_Ours_StreamIn_Text10MB(benchmark::State& state) {
    auto ctrl = makeCtrl();
    for (auto _ : state) streamIn(*ctrl, SF_TEXT, fixture().text);
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * fixture().text.size()));
}

// The first line count after a load lays the whole text out when it wraps;
// unwrapped, the lines are counted from the text.
void BM_Ours_FirstLineCount_10MB(benchmark::State& state) {
    auto ctrl = makeCtrl();
    ctrl->SetTargetDevice(nullptr, state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        streamIn(*ctrl, SF_TEXT, fixture().text);
        state.ResumeTiming();
        benchmark::DoNotOptimize(ctrl->GetLineCount());
    }
}

// Every display line read once, as the pane's loops do: start, length and
// bytes of each line.
void BM_Ours_LineWalk_10MB(benchmark::State& state) {
    auto ctrl = makeCtrl();
    streamIn(*ctrl, SF_TEXT, fixture().text);
    int lines = ctrl->GetLineCount();
    char buf[2000];
    for (auto _ : state) {
        for (int i = 0; i < lines; ++i) {
            int start = ctrl->LineIndex(i);
            benchmark::DoNotOptimize(ctrl->LineLength(start));
            benchmark::DoNotOptimize(ctrl->GetLine(i, buf, sizeof buf));
        }
    }
    state.counters["lines"] = lines;
}

// Line of a position, and a position's pixel place, at random positions.
void BM_Ours_LineFromCharAndPos_10MB(benchmark::State& state) {
    auto ctrl = makeCtrl();
    streamIn(*ctrl, SF_TEXT, fixture().text);
    ctrl->GetLineCount();
    std::mt19937 rng(3);
    long len = ctrl->GetTextLength();
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            long pos = static_cast<long>(rng() % static_cast<unsigned>(len));
            benchmark::DoNotOptimize(ctrl->LineFromChar(pos));
            benchmark::DoNotOptimize(ctrl->PosFromChar(pos));
        }
    }
}

// Single characters selected and their format read, in a loop over the
// loaded RTF, as the markup and status code does.
void BM_Ours_SelectAndReadFormat_Rtf2MB(benchmark::State& state) {
    auto ctrl = makeCtrl();
    streamIn(*ctrl, SF_RTF, fixture().rtf);
    ctrl->HideSelection(TRUE);
    std::mt19937 rng(5);
    long len = ctrl->GetTextLength();
    CHARFORMAT2 cf;
    for (auto _ : state) {
        for (int i = 0; i < 10000; ++i) {
            long pos = static_cast<long>(rng() % static_cast<unsigned>(len - 1));
            ctrl->SetSel(pos, pos + 1);
            benchmark::DoNotOptimize(ctrl->GetSelectionCharFormat(cf));
        }
    }
}

BENCHMARK(BM_Peer_SetPlainText_RtfText)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Ours_StreamIn_Rtf2MB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Peer_SetPlainText_10MB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Base_QTextEditSetPlainText_10MB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Ours_StreamIn_Text10MB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Ours_FirstLineCount_10MB)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Ours_LineWalk_10MB)->Unit(benchmark::kMillisecond)->Iterations(2);
BENCHMARK(BM_Ours_LineFromCharAndPos_10MB)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Ours_SelectAndReadFormat_Rtf2MB)->Unit(benchmark::kMillisecond)->Iterations(3);

void printRatios(const TimingReporter& times) {
    auto ratio = [&times](const char* ours, const char* peer) {
        if (const auto r = times.ratio(ours, peer)) std::printf("%-40s / %-32s = %6.2f\n", ours, peer, *r);
    };
    std::printf("\nRatios (time of ours / time of QPlainTextEdit::setPlainText of the same text):\n");
    ratio("BM_Ours_StreamIn_Rtf2MB/iterations:3", "BM_Peer_SetPlainText_RtfText/iterations:3");
    ratio("BM_Ours_StreamIn_Text10MB/iterations:3", "BM_Peer_SetPlainText_10MB/iterations:3");
    ratio("BM_Base_QTextEditSetPlainText_10MB/iterations:3", "BM_Peer_SetPlainText_10MB/iterations:3");
    ratio("BM_Ours_FirstLineCount_10MB/0/iterations:2", "BM_Peer_SetPlainText_10MB/iterations:3");
    ratio("BM_Ours_FirstLineCount_10MB/1/iterations:2", "BM_Peer_SetPlainText_10MB/iterations:3");
    ratio("BM_Ours_LineWalk_10MB/iterations:2", "BM_Peer_SetPlainText_10MB/iterations:3");
    ratio("BM_Ours_LineFromCharAndPos_10MB/iterations:3", "BM_Peer_SetPlainText_10MB/iterations:3");
    ratio("BM_Ours_SelectAndReadFormat_Rtf2MB/iterations:3", "BM_Peer_SetPlainText_RtfText/iterations:3");
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    printRatios(reporter);
    benchmark::Shutdown();
    return 0;
}

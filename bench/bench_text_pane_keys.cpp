// A key press in the text pane showing a 50 MB Shift-JIS text, against a
// plain QTextEdit holding the same loaded text doing the same key: each
// press goes to the control as the keyboard's event and ends with the
// control's viewport painted (grabbed), so the time is one key to its frame (16.7
// ms at 60 Hz). The pane loads the file as it loads any large file: the
// document reads it up to its read limit and the pane shows it a page at
// a time from the file; the peer holds that page. Keys: Down, PgDn, End
// and a typed letter. Printed at the end: the ratios (ours / peer) as min
// and median, and our time per key against the frame.
#include "doc/pkd_doc.h"
#include "platform/drive_table.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "textview/ui/pkd_view.h"

#include <QApplication>
#include <QKeyEvent>
#include <QTextEdit>

#include "ja_corpus.h"
#include "qt_bench_main.h"
#include "timing_reporter.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <fstream>
#include <memory>
#include <string>

namespace {

constexpr int kTextMB = 50;

struct Key {
    Qt::Key key;
    const char* text;
};
constexpr Key kKeys[] = {{Qt::Key_Down, ""}, {Qt::Key_PageDown, ""}, {Qt::Key_End, ""}, {Qt::Key_A, "a"}};

void pressKey(QWidget& target, const Key& k) {
    QKeyEvent press(QEvent::KeyPress, k.key, Qt::NoModifier, QString::fromLatin1(k.text));
    QApplication::sendEvent(&target, &press);
    QKeyEvent release(QEvent::KeyRelease, k.key, Qt::NoModifier, QString::fromLatin1(k.text));
    QApplication::sendEvent(&target, &release);
}

// The program's pane with the file opened as the list opens it.
struct Pane {
    CPkdDoc doc{nullptr, ""};
    std::unique_ptr<CPkdView> view;
    explicit Pane(const std::string& path) {
        view = std::make_unique<CPkdView>(doc);
        view->resize(800, 600);
        view->show();
        view->OnInitialUpdate();
        if (doc.OpenFileByType(path, 0) != 1 || view->model().paging != 1) {
            std::fprintf(stderr, "the pane did not page %s\n", path.c_str());
            std::exit(2);
        }
        view->control().setFocus();
    }
};

// The peer: a QTextEdit holding the page the pane shows.
struct Peer {
    QTextEdit edit;
    explicit Peer(const QString& page) {
        edit.resize(800, 600);
        edit.setPlainText(page);
        edit.show();
        edit.setFocus();
    }
};

struct Setup {
    std::unique_ptr<Pane> pane;
    std::unique_ptr<Peer> peer;
};

// Made at the first case, let go before the application ends.
Setup g_setup;

Setup& setup() {
    Setup& s = g_setup;
    if (s.pane) return s;
    const std::string home = std::getenv("HOME");
    {
        std::ofstream out(home + "/ja50.txt", std::ios::binary);
        const std::string text = bench::jaCorpusOfSize(kTextMB);
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
    }
    platform::reloadDrives();
    s.pane = std::make_unique<Pane>("C:\\ja50.txt");
    s.peer = std::make_unique<Peer>(s.pane->view->control().toPlainText());
    return s;
}

void run(benchmark::State& state, QWidget& target, QWidget& viewport) {
    const Key& k = kKeys[state.range(0)];
    for (auto _ : state) {
        pressKey(target, k);
        benchmark::DoNotOptimize(viewport.grab());
    }
}

void oursPaneKey(benchmark::State& state) {
    platform::ui::CRichEditCtrl& control = setup().pane->view->control();
    run(state, control, *control.viewport());
}

void peerQTextEditKey(benchmark::State& state) {
    QTextEdit& edit = setup().peer->edit;
    run(state, edit, *edit.viewport());
}

void keys(benchmark::internal::Benchmark* b) {
    for (int k = 0; k < static_cast<int>(std::size(kKeys)); ++k) b->Arg(k);
    b->Unit(benchmark::kMillisecond)->Iterations(100)->UseRealTime();
}

BENCHMARK(oursPaneKey)->Apply(keys);
BENCHMARK(peerQTextEditKey)->Apply(keys);

void printRatios(const TimingReporter& times) {
    std::printf("\nA key in a %d MB text to its painted frame, pane / QTextEdit:\n", kTextMB);
    const char* names[] = {"Down", "PgDn", "End", "typed a"};
    for (int k = 0; k < static_cast<int>(std::size(kKeys)); ++k) {
        const std::string ours = "oursPaneKey/" + std::to_string(k);
        times.printSpread(names[k], ours, "peerQTextEditKey/" + std::to_string(k));
        if (const auto s = times.spreadOf(ours))
            std::printf("%-44s median %6.2f ms a key (a frame: 16.7 ms)\n", "", s->median);
    }
}

}  // namespace

int main(int argc, char** argv) {
    return bench::runQtBenchmarks(argc, argv, true, [](const TimingReporter& times) {
        printRatios(times);
        g_setup = {};
    });
}

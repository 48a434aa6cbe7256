// Find and replace of the text pane against the plain byte operations over
// the same bytes, the cases interleaved round by round (ours, peer, ours,
// ...), the ratios (ours / peer) printed from the minimum and the median:
// - Find next in 50 MB of the real Japanese corpus shown whole in the pane
//   (the document's buffer, its view update, the rich-edit control,
//   unwrapped), the dialog's find-down from the text's start: the time to
//   the first hit of a word, and to a word found only after the last line
//   but one, against memmem from the start to the same hit. The first
//   round to the last hit, which lays the text out, is printed apart.
// - Replace all of a word with 100,000 hits in 50 MB, and with 6,250 and
//   25,000 hits in a sixteenth and a quarter of it: the pane's one pass
//   over the control's text against a one-pass std::string replace into a
//   new buffer. The control's own read and write of the whole text are
//   not part of it (they are the control's, the same for any editor).
#include "doc/pkd_doc.h"
#include "doc/text_search_pattern.h"
#include "platform/encoding.h"
#include "platform/ui/rich_edit_ctrl.h"
#include "textview/column_geometry.h"
#include "textview/search_window.h"
#include "textview/ui/pkd_view.h"

#include <QApplication>

#include "interleaved.h"
#include "ja_corpus.h"
#include "pane_text.h"

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

constexpr int kRounds = 5;

double secondsOf(auto&& work) {
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Where memmem finds the needle from the start, as the pane must find it.
std::size_t memmemAt(const std::string& text, const std::string& needle) {
    const void* at = memmem(text.data(), text.size(), needle.data(), needle.size());
    return at ? static_cast<std::size_t>(static_cast<const char*>(at) - text.data()) : std::string::npos;
}

void benchFind() {
    std::string text = bench::jaCorpusOfSize(50);
    const std::string last = platform::utf8ToSjis("最後の目当て");
    const std::size_t lastLine = text.rfind("\r\n", text.size() - 3) + 2;
    text.insert(lastLine, last + "\r\n");
    const std::string first = platform::utf8ToSjis("ファイル");

    CPkdDoc doc(nullptr, "");
    doc.wrap = 0;
    CPkdView view(doc);
    view.resize(800, 600);
    view.show();
    if (!bench::fillWholeText(doc, text)) std::exit(2);
    doc.UpdateAllViews();
    QApplication::processEvents();

    for (const std::string* word : {&first, &last}) {
        const std::size_t at = memmemAt(text, *word);
        bench::Samples ours, peer;
        long found = -1;
        bench::interleave(
            kRounds, ours, peer,
            [&] {
                view.control().SetSel(0, 0);
                const double s = secondsOf([&] { view.model().FindReplace(1, 4, *word, ""); });
                long e = 0;
                view.control().GetSel(found, e);
                return s;
            },
            [&] {
                std::size_t got = 0;
                const double s = secondsOf([&] { got = memmemAt(text, *word); });
                if (got != at) std::exit(3);
                return s;
            });
        if (view.control().GetTextRange(found, found + textview::positionsOf(*word)) != *word) {
            std::fprintf(stderr, "the pane did not select the hit\n");
            std::exit(3);
        }
        bench::printRatio(word == &first ? "find next, 50 MB, to the first hit" : "find next, 50 MB, to the last hit",
                          ours, peer);
        // The first far hit of a fresh text waits for the control to lay
        // the text out down to it; the minimum and the median leave it out.
        if (word == &last) std::printf("%-40s ours %8.0f ms\n", "  its first round after the load", ours.seconds.front() * 1e3);
    }
}

// The corpus of `bytes` with the word at the start of evenly spaced lines,
// `hits` times.
std::string textWithHits(std::size_t bytes, int hits, const std::string& word) {
    const std::string corpus = bench::jaCorpusOfSize((bytes >> 20) + 1).substr(0, bytes);
    const std::size_t step = corpus.size() / static_cast<std::size_t>(hits);
    std::string text;
    text.reserve(corpus.size() + static_cast<std::size_t>(hits) * word.size());
    std::size_t from = 0;
    for (int i = 0; i < hits; ++i) {
        const std::size_t lineEnd = corpus.find("\r\n", std::min(from + step, corpus.size() - 1));
        const std::size_t to = lineEnd == std::string::npos ? corpus.size() : lineEnd + 2;
        text.append(corpus, from, to - from);
        text += word;
        from = to;
    }
    text.append(corpus, from, std::string::npos);
    return text;
}

std::string replaceOnePass(const std::string& text, const std::string& find, const std::string& with) {
    std::string out;
    out.reserve(text.size() + text.size() / 8);
    std::size_t from = 0;
    for (std::size_t at = text.find(find); at != std::string::npos; at = text.find(find, from)) {
        out.append(text, from, at - from);
        out += with;
        from = at + find.size();
    }
    out.append(text, from, std::string::npos);
    return out;
}

void benchReplaceAll() {
    const std::string word = "zqxw";
    const std::string with = platform::utf8ToSjis("置換済");
    const int options = doc::kOptCaseSensitive | doc::kOptSpaceIsBoundary;
    for (int times : {1, 4, 16}) {
        const int hits = 6250 * times;
        const std::string text = textWithHits(static_cast<std::size_t>(times) * (50u << 20) / 16, hits, word);
        bench::Samples ours, peer;
        std::string ourText, peerText;
        bench::interleave(
            kRounds, ours, peer,
            [&] {
                return secondsOf([&] {
                    textview::search::ReplaceAllResult r = textview::search::replaceAll(text, word, with, options, {});
                    if (r.count != hits) std::exit(4);
                    ourText = std::move(r.text);
                });
            },
            [&] { return secondsOf([&] { peerText = replaceOnePass(text, word, with); }); });
        if (ourText != peerText) {
            std::fprintf(stderr, "the replaced texts differ\n");
            std::exit(4);
        }
        char name[80];
        std::snprintf(name, sizeof name, "replace all, %d hits in %.1f MB", hits, text.size() / 1048576.0);
        bench::printRatio(name, ours, peer);
    }
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    char home[] = "/tmp/duopan-bench-XXXXXX";
    if (mkdtemp(home)) setenv("DUOPAN_HOME", home, 1);
    QApplication app(argc, argv);
    benchFind();
    benchReplaceAll();
    return 0;
}

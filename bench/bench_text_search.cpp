// The text search engine on real Japanese text against the peers a user
// would pick, in one run, cases interleaved, ratios from the minimum and
// the median. Ours runs the roads of the text pane's find (pane_find_roads.h)
// and counts, as grep -c does, the lines that hold a hit:
// - in process, the line walk (a call for each line) against memmem in
//   each line, and the forward scans (from each hit line's end on) against
//   memmem over the text that goes on after each hit line; the folded
//   scans against the literal ones;
// - whole process against whole process: text_search_run (bench/) reads
//   the file as the document does and makes the forward scans, against
//   grep -F -c and grep -i -F -c on the same file;
// - wildcard searches without a hit on one long line, which must stay
//   linear in the line.
// The texts are the corpus's manual pages in Shift-JIS with CR LF, all in
// one file, and the same text without line ends. The needles are frequent
// Japanese words (ファイル, する), a rare one (設定ファイル) and an ASCII
// word.

#include "bench_process.h"
#include "interleaved.h"
#include "ja_corpus.h"
#include "pane_find_roads.h"
#include "platform/encoding.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 7;
constexpr int kWarmUpRounds = 3;

// The engine's walks find every hit of a line that holds one (the pane
// gets their number), so the peers find every hit too and count the lines
// that hold one.

// Each line of `text` (split at line feeds) searched on its own.
long linesWithMemmemPerLine(const std::string& text, const std::string& needle) {
    long lines = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (p < end) {
        const char* lf = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        const char* lineEnd = lf ? lf : end;
        bool any = false;
        for (const char* at = p; const void* hit = memmem(at, static_cast<std::size_t>(lineEnd - at), needle.data(), needle.size());
             at = static_cast<const char*>(hit) + needle.size())
            any = true;
        lines += any;
        p = lineEnd + 1;
    }
    return lines;
}

// The whole text searched at once, a hit after the end of the line of the
// last counted one counting its line.
long linesWithMemmem(const std::string& text, const std::string& needle) {
    long lines = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    const char* lineEnd = p;  // the end of the last counted line
    while (const void* hit = memmem(p, static_cast<std::size_t>(end - p), needle.data(), needle.size())) {
        const char* at = static_cast<const char*>(hit);
        if (at >= lineEnd) {
            ++lines;
            const void* lf = std::memchr(at, '\n', static_cast<std::size_t>(end - at));
            lineEnd = lf ? static_cast<const char*>(lf) : end;
        }
        p = at + needle.size();
    }
    return lines;
}

template <class F>
double timed(F f, long& result) {
    const auto t0 = std::chrono::steady_clock::now();
    result = f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

// Wildcard searches without a hit on one long line, which took quadratic
// time while each start widened the run to the line end again (6.4 s and
// 9.4 s before); their times, as no peer searches this language.
void wildcardCases() {
    std::string json = "{\"items\":[";
    while (json.size() < 374000) json += "{\"id\":12345,\"name\":\"entry\",\"tags\":[\"a\",\"b\"]},";
    json += "{}]}";
    struct Case {
        const char* name;
        std::string line;
        std::string typed;
    } cases[] = {
        {"a#b over 40,000 a", std::string(40000, 'a'), "a#b"},
        {"{\"id\":#\"missing\" over 374 KB of JSON", json, "{\"id\":#\"missing\""},
    };
    for (const Case& c : cases) {
        long hits = 0;
        std::vector<double> seconds;
        const bench::PaneFind find(c.typed, true);
        for (int i = 0; i < kRounds; ++i) seconds.push_back(timed([&] { return bench::linesByForwardScans(c.line, find); }, hits));
        bench::Samples ours{seconds};
        std::printf("wildcard, no hit: %-40s min %.2f ms  median %.2f ms  lines %ld\n", c.name, ours.min() * 1e3,
                    ours.median() * 1e3, hits);
    }
}

int main() {
    wildcardCases();
    struct Text {
        const char* name;
        std::string file;
    } texts[] = {{"pages", "ja-manpages.txt"}, {"one line", "ja-oneline.txt"}};
    const char* needles[] = {"ファイル", "する", "設定ファイル", "option"};
    for (const Text& t : texts) {
        const std::string text = bench::readJaCorpus(t.file);
        const std::string path = bench::jaCorpusDir() + "/" + t.file;
        std::printf("\n%s: %s, %zu bytes\n", t.name, path.c_str(), text.size());
        for (const char* utf8 : needles) {
            const std::string needle = platform::utf8ToSjis(utf8);
            const bench::PaneFind literalFind(needle, true), foldedFind(needle, false);
            long walked = 0, perLine = 0, scanned = 0, peer = 0, folded = 0;
            bench::Samples walk, memPerLine, scans, mem, fold, literal;
            bench::interleave(kRounds, walk, memPerLine,
                              [&] { return timed([&] { return bench::linesByLineWalk(text, literalFind); }, walked); },
                              [&] { return timed([&] { return linesWithMemmemPerLine(text, needle); }, perLine); });
            bench::interleave(kRounds, scans, mem,
                              [&] { return timed([&] { return bench::linesByForwardScans(text, literalFind); }, scanned); },
                              [&] { return timed([&] { return linesWithMemmem(text, needle); }, peer); });
            bench::interleave(kRounds, fold, literal,
                              [&] { return timed([&] { return bench::linesByForwardScans(text, foldedFind); }, folded); },
                              [&] { return timed([&] { return bench::linesByForwardScans(text, literalFind); }, scanned); });
            bench::printRatio(std::string("line walk / memmem per line: ") + utf8, walk, memPerLine);
            bench::printRatio(std::string("forward scans / memmem: ") + utf8, scans, mem);
            bench::printRatio(std::string("folded / literal scans: ") + utf8, fold, literal);
            std::printf("    lines: line walk %ld, memmem per line %ld, forward scans %ld, memmem %ld, folded %ld\n", walked,
                        perLine, scanned, peer, folded);

            bench::Samples process, grep, processI, grepI, warmUp, warmUpPeer;
            std::string oursOut, grepOut;
            // Untimed rounds first: on a virtual machine whose host takes
            // back memory the guest freed, the first processes after the
            // in-process cases freed theirs fault their pages in several
            // times slower (20-30 ms instead of 6), ours and grep's alike.
            bench::interleave(kWarmUpRounds, warmUp, warmUpPeer,
                              [&] { return bench::runProcess({TEXT_SEARCH_RUN, path, needle}).seconds; },
                              [&] { return bench::runProcess({"grep", "-F", "-c", "--", needle, path}).seconds; });
            bench::interleave(kRounds, process, grep,
                              [&] {
                                  const bench::ProcessRun r = bench::runProcess({TEXT_SEARCH_RUN, path, needle});
                                  oursOut = r.output;
                                  return r.seconds;
                              },
                              [&] {
                                  const bench::ProcessRun r = bench::runProcess({"grep", "-F", "-c", "--", needle, path});
                                  grepOut = r.output;
                                  return r.seconds;
                              });
            bench::interleave(kRounds, processI, grepI,
                              [&] { return bench::runProcess({TEXT_SEARCH_RUN, path, needle, "-i"}).seconds; },
                              [&] { return bench::runProcess({"grep", "-i", "-F", "-c", "--", needle, path}).seconds; });
            bench::printRatio(std::string("process / grep -F -c: ") + utf8, process, grep);
            bench::printRatio(std::string("process / grep -i -F -c: ") + utf8, processI, grepI);
            std::printf("    our lines %s", oursOut.c_str());
            std::printf("    grep's lines %s", grepOut.c_str());
        }
    }
    return 0;
}

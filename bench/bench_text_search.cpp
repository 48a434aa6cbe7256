// The text search engine on real Japanese text against the peers a user
// would pick, in one run, cases interleaved, ratios from the minimum and
// the median:
// - in process, our literal search against memmem counting the same hits,
//   and our folded search against our literal one;
// - whole process against whole process: text_search_run (bench/) reads
//   the file and counts the hits as the program does, against grep -F -c
//   and grep -i -F -c on the same file.
// - wildcard searches without a hit on one long line, which must stay
//   linear in the line.
// The texts are the corpus's manual pages in Shift-JIS with CR LF, all in
// one file, and the same text without line ends. The needles are frequent
// Japanese words (ファイル, する), a rare one (設定ファイル) and an ASCII
// word. Our count is one counting walk (kScanCount) with a prepared
// pattern, as a caller that counts a text's hits makes it.

#include "bench_process.h"
#include "engine_count.h"
#include "interleaved.h"
#include "ja_corpus.h"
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

long countWithMemmem(const std::string& text, const std::string& needle) {
    long n = 0;
    const char* p = text.data();
    const char* end = p + text.size();
    while (const void* hit = memmem(p, static_cast<std::size_t>(end - p), needle.data(), needle.size())) {
        ++n;
        p = static_cast<const char*>(hit) + needle.size();
    }
    return n;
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
        for (int i = 0; i < kRounds; ++i) seconds.push_back(timed([&] { return bench::countWithEngine(c.line, c.typed); }, hits));
        bench::Samples ours{seconds};
        std::printf("wildcard, no hit: %-40s min %.2f ms  median %.2f ms  hits %ld\n", c.name, ours.min() * 1e3,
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
            long ours = 0, peer = 0, folded = 0;
            bench::Samples literal, mem, fold, literal2;
            bench::interleave(kRounds, literal, mem, [&] { return timed([&] { return bench::countWithEngine(text, needle); }, ours); },
                              [&] { return timed([&] { return countWithMemmem(text, needle); }, peer); });
            bench::interleave(kRounds, fold, literal2,
                              [&] { return timed([&] { return bench::countWithEngine(text, "nc:" + needle); }, folded); },
                              [&] { return timed([&] { return bench::countWithEngine(text, needle); }, ours); });
            bench::printRatio(std::string("literal / memmem: ") + utf8, literal, mem);
            bench::printRatio(std::string("folded / literal: ") + utf8, fold, literal2);
            std::printf("    hits: ours %ld, memmem %ld, folded %ld\n", ours, peer, folded);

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
            std::printf("    our hits %s", oursOut.c_str());
            std::printf("    grep's lines %s", grepOut.c_str());
        }
    }
    return 0;
}

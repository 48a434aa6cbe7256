// The real Japanese corpus of the benchmarks (bench/make_ja_corpus.sh):
// manual pages in Shift-JIS with CR LF line ends. A benchmark without it
// (manpages-ja missing) stops with a clear message.
#pragma once

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

namespace bench {

// The corpus folder: pages/manN/NAME.txt, ja-manpages.txt, ja-oneline.txt.
inline std::string jaCorpusDir() { return DUOPAN_JA_CORPUS_DIR; }

// One corpus file read whole; exits the benchmark when it is missing.
inline std::string readJaCorpus(const std::string& name) {
    const std::string path = jaCorpusDir() + "/" + name;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "%s is missing: install manpages-ja and build with ./build.sh bench\n",
                     path.c_str());
        std::exit(2);
    }
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The whole corpus repeated up to `mb` MB and cut after a line end.
inline std::string jaCorpusOfSize(std::size_t mb) {
    const std::string corpus = readJaCorpus("ja-manpages.txt");
    const std::size_t size = mb << 20;
    std::string text;
    text.reserve(size + corpus.size());
    while (text.size() < size) text += corpus;
    text.resize(text.rfind("\r\n", size) + 2);
    return text;
}

}  // namespace bench

#pragma once
// The real archives and trees of the archive benchmarks, made once into a
// cache folder of the build and kept there:
//   - two real jars of the machine's Java packages, of about 1,000 entries
//     (libwagon-http-shaded-java, small class files) and 15,000 (the JDK's
//     source archive, openjdk-17-source), as they are;
//   - the small jar's tree (unzip), and trees of 11 and 102 copies of it,
//     each copy in a folder of its own: over 10,000 and 100,000 real small
//     files of one kind, so that times per file compare across the counts;
//   - ZIP archives of the two copy trees made by Info-ZIP's zip, and LZH
//     archives of the three trees made by jlha (jlha-utils; -lh5-, level 2
//     headers).
// Every tool runs with an argument vector (bench_process.h).

#include "bench_process.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace bench {

inline const char* const kSmallJar = "/usr/share/java/wagon-http-shaded-3.5.3.jar";
inline const char* const kLargeJar = "/usr/lib/jvm/java-17-openjdk-amd64/lib/src.zip";

// One tree and the archives made of it; an archive not made is "".
struct CorpusTree {
    std::string tree;  // a folder of the cache, holding the files
    std::string zip, lzh;
};

struct ArchiveCorpus {
    std::string folder;  // the cache folder
    CorpusTree small, tens, hundreds;  // the small jar's tree, and 11 and 102 copies of it
};

// Runs a tool in `folder` to its end; exits the benchmark when it fails.
inline void runIn(const std::string& folder, const std::vector<std::string>& args) {
    const std::filesystem::path before = std::filesystem::current_path();
    std::filesystem::current_path(folder);
    ProcessRun run;
    try {
        run = runProcess(args);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: install the benchmark packages (./build.sh bench)\n", e.what());
        std::exit(2);
    }
    std::filesystem::current_path(before);
}

inline void unzipInto(const std::string& archive, const std::string& folder) {
    std::filesystem::create_directories(folder);
    runIn(folder, {"unzip", "-q", "-o", archive});
}

// An archive made by `args` in `folder` (its parent) of the tree named
// last, unless the cache has it already.
inline void makeOnce(const std::string& archive, const std::string& folder, const std::vector<std::string>& args) {
    if (std::filesystem::exists(archive)) return;
    std::printf("making %s\n", archive.c_str());
    std::fflush(stdout);
    runIn(folder, args);
}

// The tree `name` of `copies` copies of the small jar's files (one
// copy: the files themselves), with its LZH archive and, for copies, its
// ZIP archive.
inline CorpusTree copiesOnce(const std::string& cache, const std::string& name, int copies) {
    const CorpusTree t{cache + "/" + name, copies > 1 ? cache + "/" + name + ".zip" : "", cache + "/" + name + ".lzh"};
    if (!std::filesystem::exists(t.tree)) {
        if (copies == 1) unzipInto(kSmallJar, t.tree);
        for (int i = 0; copies > 1 && i < copies; ++i) unzipInto(kSmallJar, t.tree + "/copy" + std::to_string(i));
    }
    if (!t.zip.empty()) makeOnce(t.zip, cache, {"zip", "-q", "-r", t.zip, name});
    makeOnce(t.lzh, cache, {"jlha", "a2o5q", t.lzh, name});
    return t;
}

inline ArchiveCorpus archiveCorpus(const std::string& cache) {
    for (const char* jar : {kSmallJar, kLargeJar}) {
        if (!std::filesystem::exists(jar)) {
            std::fprintf(stderr, "%s is missing: install the benchmark packages (./build.sh bench)\n", jar);
            std::exit(2);
        }
    }
    std::filesystem::create_directories(cache);
    return {cache, copiesOnce(cache, "small", 1), copiesOnce(cache, "tens", 11), copiesOnce(cache, "hundreds", 102)};
}

}  // namespace bench

// Extraction of many files against the tools a user would run: ZIP
// archives against `unzip -q -o`, LZH archives against `lhasa x`, each
// into a fresh folder on disk: two real jars (about 1,000 and 15,000
// entries) and archives of about 1,000, 10,000 and 100,000 real small
// files of one kind (archive_corpus.h), so that a cost per file that
// grows with the folder shows as a time per entry that grows with the
// count.
//
// Ours is the list's extraction: the codec's extraction of an archive file
// with the options the list passes (the question before replacing, the
// LZH progress call per member), in this process; the peers run as whole
// processes, as a user runs them, so each of their times holds a process
// start (about a millisecond). Cases run in rounds, ours and the peer's
// order flipped every round; the target folder is removed and the disk
// synced before each run. Each case prints ours / peer as min and median
// over the rounds, and both times per entry.

#include "archive_corpus.h"
#include "bench_process.h"
#include "codecs/archive/lzh_extract.h"
#include "codecs/archive/zip_directory.h"
#include "codecs/archive/zip_extract.h"
#include "interleaved.h"
#include "platform/drive_table.h"
#include "platform/host_path.h"

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 5;

namespace za = codecs::archive;

za::ExistingFile replaceAll(const std::string&) { return za::ExistingFile::replace; }

std::size_t extractZipOurs(const std::string& archive, const std::string& target) {
    const za::ExtractOptions options{0644, false, replaceAll};
    const za::ZipExtraction x = za::extractZipFile(platform::toSystemPath(archive), platform::toSystemPath(target), options);
    if (!x.error.empty()) throw std::runtime_error("ours failed: " + x.error);
    return x.written.size();
}

std::size_t extractLzhOurs(const std::string& archive, const std::string& target) {
    za::LzhOptions options;
    options.existingFile = replaceAll;
    options.progress = [](const std::string&, std::uint64_t) { return true; };
    const za::LzhExtraction x = za::extractLzhFile(platform::toSystemPath(archive), platform::toSystemPath(target), options);
    if (!x.error.empty()) throw std::runtime_error("ours failed: " + x.error);
    return x.written.size();
}

struct Case {
    std::string name;
    std::size_t entries;
    std::function<void(const std::string& target)> ours, peer;
    bench::Samples oursTimes, peerTimes;
};

double timedInFreshFolder(const std::function<void(const std::string&)>& run, const std::string& target) {
    std::filesystem::remove_all(target);
    sync();
    const auto t0 = std::chrono::steady_clock::now();
    run(target);
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

std::size_t zipEntries(const std::string& archive) {
    return za::readZipDirectoryFile(platform::toSystemPath(archive), false).members.size();
}

Case zipCase(const std::string& name, const std::string& archive) {
    return {name, zipEntries(archive),
            [archive](const std::string& target) { extractZipOurs(archive, target); },
            [archive](const std::string& target) { bench::runProcess({"unzip", "-q", "-o", archive, "-d", target}); },
            {}, {}};
}

// The member count is what one extraction writes (into `scratch`).
Case lzhCase(const std::string& name, const std::string& archive, const std::string& scratch) {
    const std::size_t files = extractLzhOurs(archive, scratch);
    return {name, files,
            [archive](const std::string& target) { extractLzhOurs(archive, target); },
            [archive](const std::string& target) {
                std::filesystem::create_directories(target);
                bench::runProcess({"lhasa", "xq2fw=" + target, archive});
            },
            {}, {}};
}

}  // namespace

int main() {
    const char* tmp = std::getenv("TMPDIR");
    std::string work = std::string(tmp ? tmp : "/var/tmp") + "/extract_benchXXXXXX";
    if (!mkdtemp(work.data())) return 1;
    setenv("HOME", work.c_str(), 1);
    setenv("DUOPAN_HOME", (work + "/prog").c_str(), 1);
    platform::reloadDrives();
    const bench::ArchiveCorpus corpus = bench::archiveCorpus(EXTRACT_BENCH_CACHE);
    const std::string target = work + "/out";

    std::vector<Case> cases;
    cases.push_back(zipCase("zip, jar of about 1,000", bench::kSmallJar));
    cases.push_back(zipCase("zip, jar of about 15,000", bench::kLargeJar));
    cases.push_back(zipCase("zip of about 10,000", corpus.tens.zip));
    cases.push_back(zipCase("zip of about 100,000", corpus.hundreds.zip));
    cases.push_back(lzhCase("lzh of about 1,000", corpus.small.lzh, target));
    cases.push_back(lzhCase("lzh of about 10,000", corpus.tens.lzh, target));
    cases.push_back(lzhCase("lzh of about 100,000", corpus.hundreds.lzh, target));

    for (int round = 0; round < kRounds; ++round) {
        for (Case& c : cases) {
            const auto ours = [&] { c.oursTimes.seconds.push_back(timedInFreshFolder(c.ours, target)); };
            const auto peer = [&] { c.peerTimes.seconds.push_back(timedInFreshFolder(c.peer, target)); };
            if (round % 2 == 0) ours(), peer();
            else peer(), ours();
        }
    }
    std::filesystem::remove_all(work);
    for (const Case& c : cases) {
        bench::printRatio(c.name + " / peer", c.oursTimes, c.peerTimes);
        std::printf("%-40s %zu entries: ours %.1f us, peer %.1f us per entry (min)\n", "", c.entries,
                    c.oursTimes.min() * 1e6 / static_cast<double>(c.entries),
                    c.peerTimes.min() * 1e6 / static_cast<double>(c.entries));
    }
    return 0;
}

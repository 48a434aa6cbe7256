// Deflate against zlib's deflate at level 6 on the same data, in one run,
// printed as ratios of ours over zlib's: the time (below 1 is faster) and
// the compressed size (below 1 is smaller).
//
// The data are the real Japanese manual pages of the corpus (CP932, CR LF),
// each page deflated on its own as the archive writer deflates each file.
// Both encoders write into memory; zlib gets a buffer of its bound reused.
// A second case deflates 900 KB of one 3,000-byte block of that text
// repeated, where a match finder that misses the block's distance shows.
// A third makes a ZIP archive of a tree of over 10,000 real small files
// (class files of a jar, archive_corpus.h) as the list does (the entries
// listed from the current folder, then the writer) against `zip -q -r -6`
// run as a process in the same folder, each archive written anew.

#include "archive_corpus.h"
#include "codecs/archive/deflate.h"
#include "codecs/archive/zip_writer.h"
#include "interleaved.h"
#include "ja_corpus.h"
#include "platform/drive_table.h"
#include "platform/host_path.h"

#include <zlib.h>

#include <filesystem>
#include <stdexcept>
#include <vector>

namespace {

constexpr int kRounds = 7;

std::vector<std::string> corpusPages() {
    std::vector<std::string> pages;
    for (const auto& e : std::filesystem::recursive_directory_iterator(bench::jaCorpusDir() + "/pages")) {
        if (!e.is_regular_file() || e.path().extension() != ".txt") continue;
        const std::string relative = std::filesystem::relative(e.path(), bench::jaCorpusDir()).string();
        pages.push_back(bench::readJaCorpus(relative));
    }
    if (pages.empty()) throw std::runtime_error("no corpus pages");
    return pages;
}

std::size_t deflateOurs(const std::vector<std::string>& pages) {
    std::size_t total = 0;
    for (const std::string& page : pages) {
        const codecs::archive::Deflation d = codecs::archive::deflateRaw(page);
        if (!d.error.empty()) throw std::runtime_error("ours failed");
        total += d.bytes.size();
    }
    return total;
}

std::size_t deflateZlib(const std::vector<std::string>& pages) {
    std::vector<unsigned char> out;
    std::size_t total = 0;
    for (const std::string& page : pages) {
        z_stream z{};
        deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
        out.resize(deflateBound(&z, page.size()));
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(page.data()));
        z.avail_in = static_cast<uInt>(page.size());
        z.next_out = out.data();
        z.avail_out = static_cast<uInt>(out.size());
        if (deflate(&z, Z_FINISH) != Z_STREAM_END) throw std::runtime_error("zlib failed");
        total += z.total_out;
        deflateEnd(&z);
    }
    return total;
}

// Times both encoders on the same pages, interleaved, and prints the time
// and size ratios.
void compare(const char* what, const std::vector<std::string>& pages) {
    std::size_t bytes = 0;
    for (const std::string& p : pages) bytes += p.size();
    std::size_t oursSize = 0, zlibSize = 0;
    bench::Samples ours, zlib;
    bench::interleave(
        kRounds, ours, zlib, [&] { return bench::timed([&] { return deflateOurs(pages); }, oursSize); },
        [&] { return bench::timed([&] { return deflateZlib(pages); }, zlibSize); });
    std::printf("%s: %zu bytes in %zu pages\n", what, bytes, pages.size());
    bench::printRatio("deflate time / zlib -6", ours, zlib);
    // The sizes are the same in every round: min and median agree.
    const double sizeRatio = static_cast<double>(oursSize) / static_cast<double>(zlibSize);
    std::printf("%-40s ours %zu  zlib %zu bytes  ratio min %.3f  median %.3f\n", "deflate size / zlib -6", oursSize,
                zlibSize, sizeRatio, sizeRatio);
}

// The archive of the folder `tree` (in the current folder) made as the
// list makes it; its size.
std::size_t zipOurs(const std::string& tree, const std::string& archive) {
    std::vector<codecs::archive::ZipEntryInfo> entries;
    codecs::archive::addZipEntries(tree, entries);
    if (!codecs::archive::writeZipArchive(platform::toSystemPath(archive), entries).error.empty())
        throw std::runtime_error("ours failed");
    return std::filesystem::file_size(archive);
}

std::size_t zipPeer(const std::string& tree, const std::string& archive) {
    bench::runProcess({"zip", "-q", "-r", "-6", archive, tree});
    return std::filesystem::file_size(archive);
}

void compareZipCreation() {
    const char* tmp = std::getenv("TMPDIR");
    std::string work = std::string(tmp ? tmp : "/var/tmp") + "/deflate_benchXXXXXX";
    if (!mkdtemp(work.data())) throw std::runtime_error("no work folder");
    setenv("HOME", work.c_str(), 1);
    setenv("DUOPAN_HOME", (work + "/prog").c_str(), 1);
    platform::reloadDrives();
    const bench::ArchiveCorpus corpus = bench::archiveCorpus(EXTRACT_BENCH_CACHE);
    std::filesystem::current_path(corpus.folder);
    platform::setCurrentDirectory(platform::toSystemPath(corpus.folder));
    const std::string archive = work + "/made.zip";
    std::size_t oursSize = 0, peerSize = 0;
    const auto fresh = [&](auto make, std::size_t& size) {
        std::filesystem::remove(archive);
        return bench::timed([&] { return make("tens", archive); }, size);
    };
    bench::Samples ours, peer;
    bench::interleave(
        kRounds, ours, peer, [&] { return fresh(zipOurs, oursSize); }, [&] { return fresh(zipPeer, peerSize); });
    std::filesystem::remove_all(work);
    std::printf("zip creation: %s\n", corpus.tens.tree.c_str());
    bench::printRatio("zip creation time / zip -q -r -6", ours, peer);
    std::printf("%-40s ours %zu  zip %zu bytes\n", "zip creation size", oursSize, peerSize);
}

}  // namespace

int main() {
    const std::vector<std::string> pages = corpusPages();
    compare("corpus", pages);
    std::string block;
    for (std::size_t i = 0; block.size() < 3000; ++i) block += pages.at(i);
    block.resize(3000);
    std::string repeated;
    while (repeated.size() < 900 * 1000) repeated += block;
    compare("one block repeated", {repeated});
    compareZipCreation();
    return 0;
}

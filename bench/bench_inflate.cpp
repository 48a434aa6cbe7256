// Inflate against libdeflate's and zlib's inflate on the same raw deflate
// streams, in one run, printed as ratios (ours / the peer's time: below 1
// is faster).
//
// The corpus is 100 MB in three thirds: text (the Japanese manual pages of
// /usr/share/man/ja from manpages-ja, unpacked, topped up with the other
// manual pages), program files from /usr/bin, and already-compressed data
// (the packed manual pages), each third cut to 1 MiB pieces that zlib
// deflates at level 6, as archive entries are. Every decoder writes into
// memory of the piece's size: ours allocates its own, the peers get a
// buffer reused (libdeflate's one decompressor, too, is made once).

#include "codecs/archive/inflate.h"
#include "timing_reporter.h"

#include <benchmark/benchmark.h>
#include <libdeflate.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

// Integer division gives 33,333,333, so three full thirds hold 99,999,999 bytes. Each is cut into
// 31 whole pieces and one of 827,477 bytes, which makes 96 streams in all.
constexpr std::size_t kThird = 100'000'000 / 3;
// Also the size of the peers' output buffers, so no piece may be longer than this.
constexpr std::size_t kPiece = 1 << 20;
// An odd count, so that the element at size / 2 of the sorted times (index 4 of 9) is the true
// median.
constexpr int kRounds = 9;

// One raw deflate stream with the length of its data before packing, against which every decoder's
// output is checked.
struct Piece {
    std::string stream;
    std::size_t size;
};

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Window bits of 15 + 32 let zlib detect a gzip or zlib header by itself. Input that is neither
// ends the loop with an error code, and what was unpacked until then is returned, which may be
// nothing.
std::string gunzip(const std::string& packed) {
    z_stream z{};
    inflateInit2(&z, 15 + 32);
    std::string out;
    char buffer[65536];
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(packed.data()));
    z.avail_in = static_cast<uInt>(packed.size());
    int rc = Z_OK;
    while (rc == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(buffer);
        z.avail_out = sizeof buffer;
        rc = inflate(&z, Z_NO_FLUSH);
        // avail_out is the part of the buffer left unused, so the difference is what this call
        // wrote. The append comes before the test of rc, so the last block is kept too.
        out.append(buffer, sizeof buffer - z.avail_out);
    }
    inflateEnd(&z);
    return out;
}

// Up to kThird bytes of the regular files below `folders`, in turn, each
// through `take`.
template <class Take>
std::string gather(std::initializer_list<const char*> folders, Take take) {
    std::string out;
    for (const char* folder : folders) {
        std::error_code ec;
        // With the error code given, a folder that cannot be opened yields an empty range and the
        // next one is tried.
        for (const auto& e : std::filesystem::recursive_directory_iterator(folder, ec)) {
            // This leaves the inner loop only; a later folder then stops at its first entry. The
            // test precedes the reading, so the last file may overshoot the limit.
            if (out.size() >= kThird) break;
            // is_regular_file follows links, hence the second test: a linked file would otherwise
            // be counted again under each name.
            if (e.is_regular_file(ec) && !e.is_symlink(ec)) out += take(e.path());
        }
    }
    // The minimum lets the resize cut an overshoot but never pad a short third with zeros.
    out.resize(std::min(out.size(), kThird));
    if (out.size() < kThird) std::fprintf(stderr, "note: only %zu bytes from %s\n", out.size(), *folders.begin());
    return out;
}

// Negative window bits make a bare stream with no header or checksum, the form all three decoders
// take. The output has deflateBound's size, so a single call with Z_FINISH can complete it.
std::string rawDeflate(const std::string& data) {
    z_stream z{};
    deflateInit2(&z, 6, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::string out(deflateBound(&z, data.size()), '\0');
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = reinterpret_cast<Bytef*>(out.data());
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

std::vector<Piece> makeCorpus() {
    // The third entry reads the packed pages without gunzip, so deflate finds little left to
    // shorten in them.
    const std::string thirds[] = {
        gather({"/usr/share/man/ja", "/usr/share/man"}, [](const auto& p) { return gunzip(readFile(p)); }),
        gather({"/usr/bin"}, [](const auto& p) { return readFile(p); }),
        gather({"/usr/share/man/man1", "/usr/share/man"}, [](const auto& p) { return readFile(p); }),
    };
    std::vector<Piece> pieces;
    for (const std::string& third : thirds) {
        for (std::size_t at = 0; at < third.size(); at += kPiece) {
            const std::string data = third.substr(at, kPiece);
            pieces.push_back({rawDeflate(data), data.size()});
        }
    }
    return pieces;
}

// The expected size is passed in and checked afterwards, so a decoder that stops early throws
// instead of looking fast.
std::size_t inflateOurs(const std::vector<Piece>& pieces) {
    std::size_t total = 0;
    for (const Piece& p : pieces) {
        const codecs::archive::Inflation x = codecs::archive::inflateRaw(p.stream, p.size);
        if (!x.error.empty() || x.bytes.size() != p.size) throw std::runtime_error("ours failed");
        total += x.bytes.size();
    }
    return total;
}

// The stream state is set up and released for each piece, so that cost is part of the measured
// time, as is the one buffer made per round.
std::size_t inflateZlib(const std::vector<Piece>& pieces) {
    std::vector<char> out(kPiece);
    std::size_t total = 0;
    for (const Piece& p : pieces) {
        z_stream z{};
        inflateInit2(&z, -15);
        z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(p.stream.data()));
        z.avail_in = static_cast<uInt>(p.stream.size());
        z.next_out = reinterpret_cast<Bytef*>(out.data());
        z.avail_out = static_cast<uInt>(out.size());
        if (inflate(&z, Z_FINISH) != Z_STREAM_END || z.total_out != p.size) throw std::runtime_error("zlib failed");
        total += z.total_out;
        inflateEnd(&z);
    }
    return total;
}

std::size_t inflateLibdeflate(const std::vector<Piece>& pieces) {
    // Made during the first round and kept for the later ones.
    static libdeflate_decompressor* const d = libdeflate_alloc_decompressor();
    std::vector<char> out(kPiece);
    std::size_t total = 0;
    for (const Piece& p : pieces) {
        std::size_t size = 0;
        if (libdeflate_deflate_decompress(d, p.stream.data(), p.stream.size(), out.data(), out.size(), &size) !=
                LIBDEFLATE_SUCCESS ||
            size != p.size)
            throw std::runtime_error("libdeflate failed");
        total += size;
    }
    return total;
}

// `ours` must arrive sorted, as only `theirs` is sorted here. Times of 0.20 s against 0.25 s print
// as 0.800; the speeds count unpacked bytes over the fastest round.
void printRatio(const char* peer, std::vector<double>& ours, std::vector<double>& theirs, std::size_t bytes) {
    std::sort(theirs.begin(), theirs.end());
    std::printf("inflate / %s: min %.3f, median %.3f (%.0f MB/s against %.0f MB/s)\n", peer,
                ours.front() / theirs.front(), ours[ours.size() / 2] / theirs[theirs.size() / 2],
                bytes / ours.front() / 1e6, bytes / theirs.front() / 1e6);
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<Piece> pieces = makeCorpus();
    std::size_t bytes = 0;
    for (const Piece& p : pieces) bytes += p.size;
    std::map<std::string, std::vector<double>> times;
    const auto add = [&](const char* name, std::size_t (*body)(const std::vector<Piece>&)) {
        // The benchmark runs after `add` has returned, so its parameters are captured by value;
        // the references are to main's variables, which outlive the run.
        benchmark::RegisterBenchmark(name, [&, name, body](benchmark::State& state) {
            for (auto _ : state) {
                const auto t0 = std::chrono::steady_clock::now();
                benchmark::DoNotOptimize(body(pieces));
                // Each round's time is kept here, because the ratios need the minimum and median
                // of single rounds.
                times[name].push_back(std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
            }
            state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
        })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(kRounds);
    };
    add("inflate/ours", inflateOurs);
    add("inflate/zlib", inflateZlib);
    add("inflate/libdeflate", inflateLibdeflate);

    runInterleaved(argc, argv);

    auto& ours = times["inflate/ours"];
    auto& zlib = times["inflate/zlib"];
    auto& libdeflate = times["inflate/libdeflate"];
    // Indexing the map creates an empty vector for a case that did not run, such as one filtered
    // out on the command line; front() must not be reached then.
    if (ours.empty() || zlib.empty() || libdeflate.empty()) return 0;
    // Sorted once for both calls of printRatio below.
    std::sort(ours.begin(), ours.end());
    std::printf("corpus %zu bytes in %zu streams\n", bytes, pieces.size());
    printRatio("libdeflate", ours, libdeflate, bytes);
    printRatio("zlib", ours, zlib, bytes);
    return 0;
}

// JPEG decoding against libjpeg-turbo (TurboJPEG, integer DCT) on the same
// files, in one run, printed as ratios (ours / libjpeg-turbo's time: below
// 1 is faster).
//
// The files are real photographs (bench/make_jpeg_corpus.sh) at 0.3, 2, 8
// and 24 megapixels in 4:2:0, 4:2:2 and 4:4:4 sampling. Both decoders do
// the same work: the whole file to a 24-bit bottom-up bitmap (blue, green,
// red; rows padded to four bytes) in a freshly allocated block that
// nothing fills beforehand (ours no longer zeroes its picture, so neither
// block is), chroma widened by replication (libjpeg-turbo's fast
// upsampling). Ours advises 2 MB pages for its picture, as the program
// does; the peer's block is a plain allocation, as a caller of its
// interface makes one. Above glibc's mapping threshold (the 24-megapixel
// pictures; smaller ones reuse the heap from round to round) that advice
// is most of the difference: 4 KB pages cost this machine about as much
// again as the decoding.

#include "codecs/image/jpeg_reader.h"
#include "timing_reporter.h"

#include <benchmark/benchmark.h>
#include <turbojpeg.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 9;
constexpr std::int64_t kPlaneLimit = std::int64_t{1} << 31;

struct Photo {
    std::string name;
    std::string file;
};

std::vector<Photo> readCorpus() {
    std::vector<Photo> photos;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(DUOPAN_JPEG_CORPUS_DIR, ec)) {
        std::ifstream in(e.path(), std::ios::binary);
        photos.push_back({e.path().stem().string(), std::string(std::istreambuf_iterator<char>(in), {})});
    }
    std::sort(photos.begin(), photos.end(), [](const Photo& a, const Photo& b) {
        return std::stod(a.name) != std::stod(b.name) ? std::stod(a.name) < std::stod(b.name) : a.name < b.name;
    });
    return photos;
}

std::size_t decodeOurs(const std::string& file) {
    const codecs::image::JpegLoad load = codecs::image::readJpeg(file, kPlaneLimit);
    if (load.result != 0) throw std::runtime_error("ours failed");
    return load.picture.bits.size();
}

std::size_t decodeTurbo(tjhandle handle, const std::string& file) {
    const auto* data = reinterpret_cast<const unsigned char*>(file.data());
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(handle, data, file.size(), &width, &height, &subsampling, &colourspace) != 0)
        throw std::runtime_error("libjpeg-turbo header failed");
    const int pitch = (3 * width + 3) / 4 * 4;
    const std::size_t size = static_cast<std::size_t>(pitch) * height + 10000;
    const std::unique_ptr<unsigned char[]> bits(new unsigned char[size]);
    if (tjDecompress2(handle, data, file.size(), bits.get(), width, pitch, height, TJPF_BGR,
                      TJFLAG_BOTTOMUP | TJFLAG_FASTUPSAMPLE) != 0)
        throw std::runtime_error("libjpeg-turbo failed");
    return size;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<Photo> photos = readCorpus();
    if (photos.empty()) {
        std::printf("no photographs in %s (bench/make_jpeg_corpus.sh needs a photograph, cjpeg and Pillow)\n",
                    DUOPAN_JPEG_CORPUS_DIR);
        return 0;
    }
    tjhandle handle = tjInitDecompress();
    std::map<std::string, std::vector<double>> times;
    for (const Photo& photo : photos) {
        for (const bool ours : {true, false}) {
            const std::string name = photo.name + (ours ? "/ours" : "/libjpeg-turbo");
            benchmark::RegisterBenchmark(name.c_str(), [&, name, ours](benchmark::State& state) {
                for (auto _ : state) {
                    const auto t0 = std::chrono::steady_clock::now();
                    benchmark::DoNotOptimize(ours ? decodeOurs(photo.file) : decodeTurbo(handle, photo.file));
                    times[name].push_back(
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
                }
            })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(kRounds);
        }
    }
    runInterleaved(argc, argv);
    tjDestroy(handle);

    std::printf("\n%-12s %12s %12s\n", "photograph", "min ratio", "median ratio");
    for (const Photo& photo : photos) {
        auto& a = times[photo.name + "/ours"];
        auto& b = times[photo.name + "/libjpeg-turbo"];
        if (a.empty() || b.empty()) continue;
        std::sort(a.begin(), a.end());
        std::sort(b.begin(), b.end());
        std::printf("%-12s %12.3f %12.3f\n", photo.name.c_str(), a.front() / b.front(),
                    a[a.size() / 2] / b[b.size() / 2]);
    }
    return 0;
}

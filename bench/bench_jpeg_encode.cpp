// JPEG encoding against libjpeg-turbo (TurboJPEG tjCompress2) on the same
// pictures, in one run, printed as ratios (ours / libjpeg-turbo's time:
// below 1 is faster) from the minimum and the median of interleaved runs.
//
// The pictures are the real photographs of bench/make_jpeg_corpus.sh at
// 0.3, 2, 8 and 24 megapixels, decoded once by libjpeg-turbo to 24-bit
// bottom-up bitmaps (blue, green, red; rows padded to four bytes), the
// form the document image hands the writer. Both encoders make a
// baseline 4:2:0 file with the fixed Huffman tables from that bitmap:
// ours in its standard mode, libjpeg-turbo at quality 80, whose tables
// are the nearest to that mode's (the sizes are printed beside).

#include "codecs/image/jpeg_writer.h"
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
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 9;
constexpr int kStandardMode = 2;
constexpr int kPeerQuality = 80;

struct Bitmap {
    std::string name;
    BitmapInfo info;
    std::vector<unsigned char> rows;
};

Bitmap decodeWithTurbo(tjhandle handle, const std::string& name, const std::string& file) {
    const auto* data = reinterpret_cast<const unsigned char*>(file.data());
    int width = 0, height = 0, subsampling = 0, colourspace = 0;
    if (tjDecompressHeader3(handle, data, file.size(), &width, &height, &subsampling, &colourspace) != 0)
        throw std::runtime_error("libjpeg-turbo header failed");
    Bitmap b{name, {}, {}};
    const int pitch = (3 * width + 3) / 4 * 4;
    b.rows.assign(static_cast<std::size_t>(pitch) * height, 0);
    if (tjDecompress2(handle, data, file.size(), b.rows.data(), width, pitch, height, TJPF_BGR, TJFLAG_BOTTOMUP) != 0)
        throw std::runtime_error("libjpeg-turbo failed");
    b.info.bmiHeader.biWidth = width;
    b.info.bmiHeader.biHeight = height;
    b.info.bmiHeader.biBitCount = 24;
    b.info.bmiHeader.biSizeImage = static_cast<std::uint32_t>(b.rows.size());
    return b;
}

// The 4:2:0 photographs of the corpus, smallest first.
std::vector<Bitmap> readCorpus() {
    std::vector<std::filesystem::path> files;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(DUOPAN_JPEG_CORPUS_DIR, ec))
        if (e.path().stem().string().ends_with("-420")) files.push_back(e.path());
    std::sort(files.begin(), files.end(), [](const auto& a, const auto& b) {
        return std::stod(a.stem().string()) < std::stod(b.stem().string());
    });
    tjhandle handle = tjInitDecompress();
    std::vector<Bitmap> bitmaps;
    for (const auto& path : files) {
        std::ifstream in(path, std::ios::binary);
        bitmaps.push_back(decodeWithTurbo(handle, path.stem().string(),
                                          std::string(std::istreambuf_iterator<char>(in), {})));
    }
    tjDestroy(handle);
    return bitmaps;
}

std::size_t encodeOurs(const Bitmap& b) {
    const std::string jpeg = codecs::image::jpegFileBytes(b.rows, b.info, kStandardMode);
    if (jpeg.empty()) throw std::runtime_error("ours failed");
    return jpeg.size();
}

std::size_t encodeTurbo(tjhandle handle, const Bitmap& b) {
    unsigned char* jpeg = nullptr;
    unsigned long size = 0;
    const int width = b.info.bmiHeader.biWidth, height = b.info.bmiHeader.biHeight;
    if (tjCompress2(handle, b.rows.data(), width, (3 * width + 3) / 4 * 4, height, TJPF_BGR, &jpeg, &size, TJSAMP_420,
                    kPeerQuality, TJFLAG_BOTTOMUP) != 0)
        throw std::runtime_error("libjpeg-turbo failed");
    tjFree(jpeg);
    return size;
}

}  // namespace

int main(int argc, char** argv) {
    const std::vector<Bitmap> bitmaps = readCorpus();
    if (bitmaps.empty()) {
        std::printf("no photographs in %s (bench/make_jpeg_corpus.sh needs a photograph, cjpeg and Pillow)\n",
                    DUOPAN_JPEG_CORPUS_DIR);
        return 0;
    }
    tjhandle handle = tjInitCompress();
    std::map<std::string, std::vector<double>> times;
    std::map<std::string, std::size_t> sizes;
    for (const Bitmap& b : bitmaps) {
        for (const bool ours : {true, false}) {
            const std::string name = b.name + (ours ? "/ours" : "/libjpeg-turbo");
            benchmark::RegisterBenchmark(name.c_str(), [&, name, ours](benchmark::State& state) {
                for (auto _ : state) {
                    const auto t0 = std::chrono::steady_clock::now();
                    sizes[name] = ours ? encodeOurs(b) : encodeTurbo(handle, b);
                    times[name].push_back(
                        std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
                }
            })->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(1)->Repetitions(kRounds);
        }
    }
    runInterleaved(argc, argv);
    tjDestroy(handle);

    std::printf("\n%-12s %12s %12s %12s\n", "photograph", "min ratio", "median ratio", "size ratio");
    for (const Bitmap& b : bitmaps) {
        auto& a = times[b.name + "/ours"];
        auto& p = times[b.name + "/libjpeg-turbo"];
        if (a.empty() || p.empty()) continue;
        std::sort(a.begin(), a.end());
        std::sort(p.begin(), p.end());
        std::printf("%-12s %12.3f %12.3f %12.3f\n", b.name.c_str(), a.front() / p.front(), a[a.size() / 2] / p[p.size() / 2],
                    static_cast<double>(sizes[b.name + "/ours"]) / static_cast<double>(sizes[b.name + "/libjpeg-turbo"]));
    }
    return 0;
}

// PNG and GIF decoding against libpng (png_read_image) and giflib
// (DGifSlurp) on the same files, in one run, printed as ratios (ours /
// the peer's time: below 1 is faster), the minimum and the median of
// interleaved repetitions.
//
// The corpus (make_picture_corpus.py, built with the benchmarks) holds
// real photographs and screenshots as 8-bit RGB, RGBA, grey and palette
// PNG, 16-bit RGB PNG, Adam7 PNG and GIF. Each case decodes every file of
// one form. The peers are asked for the rows ours gives: libpng strips 16
// bits to 8, orders blue, green, red, turns grey into colour and flattens
// alpha onto white; giflib decodes the raster, which it leaves in the
// file's row order (ours also puts interlaced rows in place).

#include "codecs/image/gif_reader.h"
#include "codecs/image/png_reader.h"
#include "timing_reporter.h"

#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t kCap = std::int64_t{1} << 30;
constexpr int kRepetitions = 15;

using Files = std::vector<std::string>;

std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The corpus by form: the part of each name before its first "-".
std::map<std::string, Files> loadCorpus() {
    std::map<std::string, Files> forms;
    for (const auto& e : std::filesystem::directory_iterator(DUOPAN_PICTURE_CORPUS_DIR)) {
        const std::string name = e.path().filename().string();
        if (name.find('-') == std::string::npos) continue;
        forms[name.substr(0, name.find('-'))].push_back(readFile(e.path()));
    }
    return forms;
}

std::size_t decodeOursPng(const Files& files) {
    std::size_t bytes = 0;
    for (const std::string& f : files) {
        const auto load = codecs::image::readPng(f, kCap);
        if (!load.error.empty()) throw std::runtime_error("ours failed on a PNG: " + load.error);
        bytes += load.picture.info.bmiHeader.biSizeImage;
    }
    return bytes;
}

struct PngInput {
    const std::string* file;
    std::size_t at;
};

void readFromMemory(png_structp png, png_bytep out, png_size_t n) {
    auto* in = static_cast<PngInput*>(png_get_io_ptr(png));
    if (in->file->size() - in->at < n) png_error(png, "read past the end");
    std::memcpy(out, in->file->data() + in->at, n);
    in->at += n;
}

std::size_t decodeLibpng(const std::string& file) {
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    std::vector<unsigned char> pixels;
    std::vector<png_bytep> rows;
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        throw std::runtime_error("libpng failed");
    }
    PngInput in{&file, 0};
    png_set_read_fn(png, &in, readFromMemory);
    png_read_info(png, info);
    const int type = png_get_color_type(png, info);
    png_set_strip_16(png);
    png_set_bgr(png);
    if (type == PNG_COLOR_TYPE_GRAY || type == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if (type & PNG_COLOR_MASK_ALPHA) {
        png_color_16 white{0, 255, 255, 255, 255};
        png_set_background(png, &white, PNG_BACKGROUND_GAMMA_SCREEN, 0, 1.0);
    }
    png_set_interlace_handling(png);
    png_read_update_info(png, info);
    const std::size_t rowBytes = png_get_rowbytes(png, info);
    const std::size_t height = png_get_image_height(png, info);
    pixels.resize(rowBytes * height);
    for (std::size_t y = 0; y < height; ++y) rows.push_back(pixels.data() + y * rowBytes);
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return pixels.size();
}

std::size_t decodeLibpngAll(const Files& files) {
    std::size_t bytes = 0;
    for (const std::string& f : files) bytes += decodeLibpng(f);
    return bytes;
}

std::size_t decodeOursGif(const Files& files) {
    std::size_t bytes = 0;
    for (const std::string& f : files) {
        const auto load = codecs::image::readGif(f, kCap);
        if (!load.error.empty()) throw std::runtime_error("ours failed on a GIF: " + load.error);
        bytes += load.picture.info.bmiHeader.biSizeImage;
    }
    return bytes;
}

int readGifMemory(GifFileType* gif, GifByteType* out, int n) {
    auto* in = static_cast<PngInput*>(gif->UserData);
    const std::size_t count = std::min<std::size_t>(static_cast<std::size_t>(n), in->file->size() - in->at);
    std::memcpy(out, in->file->data() + in->at, count);
    in->at += count;
    return static_cast<int>(count);
}

std::size_t decodeGiflibAll(const Files& files) {
    std::size_t bytes = 0;
    for (const std::string& f : files) {
        PngInput in{&f, 0};
        int error = 0;
        GifFileType* gif = DGifOpen(&in, readGifMemory, &error);
        if (!gif || DGifSlurp(gif) != GIF_OK) throw std::runtime_error("giflib failed");
        bytes += static_cast<std::size_t>(gif->SavedImages[0].ImageDesc.Width) * gif->SavedImages[0].ImageDesc.Height;
        DGifCloseFile(gif, &error);
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    const std::map<std::string, Files> corpus = loadCorpus();
    std::vector<std::pair<std::string, std::string>> pairs;
    for (const auto& [form, files] : corpus) {
        const bool gif = form == "gif";
        const std::string ours = form + "/ours", peer = form + (gif ? "/giflib" : "/libpng");
        const auto add = [&files](const std::string& name, std::size_t (*decode)(const Files&)) {
            benchmark::RegisterBenchmark(name.c_str(), [&files, decode](benchmark::State& state) {
                for (auto _ : state) benchmark::DoNotOptimize(decode(files));
            })
                ->Unit(benchmark::kMillisecond)
                ->UseRealTime()
                ->Repetitions(kRepetitions)
                ->ComputeStatistics("min", [](const std::vector<double>& v) { return *std::min_element(v.begin(), v.end()); })
                ->ReportAggregatesOnly(true);
        };
        add(ours, gif ? decodeOursGif : decodeOursPng);
        add(peer, gif ? decodeGiflibAll : decodeLibpngAll);
        pairs.emplace_back(ours, peer);
    }
    // Interleave the cases, so that a slow moment of the machine falls on
    // both alike.
    std::vector<char*> args(argv, argv + argc);
    std::string interleave = "--benchmark_enable_random_interleaving=true";
    args.push_back(interleave.data());
    int count = static_cast<int>(args.size());
    benchmark::Initialize(&count, args.data());
    TimingReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    // The reported names carry the repetitions and the timing.
    const std::string statistic = "/repeats:" + std::to_string(kRepetitions) + "/real_time_";
    for (const auto& [ours, peer] : pairs) {
        const auto low = reporter.ratio(ours + statistic + "min", peer + statistic + "min");
        const auto mid = reporter.ratio(ours + statistic + "median", peer + statistic + "median");
        if (low && mid) std::printf("%-16s / %-16s min %.3f, median %.3f\n", ours.c_str(), peer.c_str(), *low, *mid);
    }
    return 0;
}

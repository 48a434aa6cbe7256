// PNG and GIF decoding against libpng (png_read_image) and giflib
// (DGifSlurp) on the same files, in one run, printed as ratios (ours /
// the peer's time: below 1 is faster), the minimum and the median of
// interleaved repetitions.
//
// The corpus (make_picture_corpus.py, built with the benchmarks) holds
// real photographs and screenshots as 8-bit RGB, RGBA, grey and palette
// PNG (Pillow's), 16-bit RGB PNG and Adam7 PNG (ImageMagick's) and GIF.
// Each case decodes every file of one form. Then a real photograph scaled
// to 100 megapixels is decoded by each in turn, a few rounds, for the
// peak of resident memory above the file already read (and the time). The peers are asked for the rows ours gives: libpng strips 16
// bits to 8, orders blue, green, red, turns grey into colour and flattens
// alpha onto white; giflib decodes the raster, which it leaves in the
// file's row order (ours also puts interlaced rows in place).

#include "codecs/image/gif_reader.h"
#include "codecs/image/png_reader.h"
#include "interleaved.h"
#include "peak_memory.h"
#include "picture_bench.h"

#include <gif_lib.h>
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t kCap = std::int64_t{1} << 30;
using bench::Files;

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

// One decode's seconds and peak memory in MB above its start.
struct Cost {
    double seconds = 0, peakMB = 0;
};

template <class Decode>
Cost costOf(Decode decode) {
    const bench::PeakMemory peak;
    std::size_t bytes = 0;
    Cost cost;
    cost.seconds = bench::timed(decode, bytes);
    cost.peakMB = peak.aboveStartMB();
    benchmark::DoNotOptimize(bytes);
    return cost;
}

void compareLargePicture(const std::filesystem::path& path) {
    constexpr int kRounds = 3;
    const Files file = {bench::readWhole(path)};
    bench::Samples oursTime, peerTime, oursPeak, peerPeak;
    for (int round = 0; round < kRounds; ++round) {
        const Cost ours = costOf([&] { return decodeOursPng(file); });
        const Cost peer = costOf([&] { return decodeLibpngAll(file); });
        oursTime.seconds.push_back(ours.seconds);
        peerTime.seconds.push_back(peer.seconds);
        oursPeak.seconds.push_back(ours.peakMB);
        peerPeak.seconds.push_back(peer.peakMB);
    }
    bench::printRatio("100-megapixel PNG, time", oursTime, peerTime);
    std::printf("%-40s ours %8.0f MB  peer %8.0f MB  ratio min %.2f  median %.2f\n", "100-megapixel PNG, peak memory",
                oursPeak.min(), peerPeak.min(), oursPeak.min() / peerPeak.min(), oursPeak.median() / peerPeak.median());
}

}  // namespace

int main(int argc, char** argv) {
    const auto corpus = bench::loadPictureCorpus(DUOPAN_PICTURE_CORPUS_DIR);
    std::vector<bench::PictureCase> cases;
    for (const auto& [form, files] : corpus) {
        const bool gif = form == "gif";
        cases.push_back(bench::addPictureCase(form, files, gif ? decodeOursGif : decodeOursPng, gif ? "giflib" : "libpng",
                                              gif ? decodeGiflibAll : decodeLibpngAll));
    }
    bench::runPictureCases(argc, argv, cases);
    const std::filesystem::path large = std::filesystem::path(DUOPAN_PICTURE_CORPUS_DIR) / "large" / "photo-100mp.png";
    if (std::filesystem::exists(large)) compareLargePicture(large);
    return 0;
}

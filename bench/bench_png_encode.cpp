// PNG encoding against libpng at its default compression (zlib level 6,
// libpng's own filter choice) on the same bitmaps, in one run, printed as
// ratios of ours over libpng's: the time (below 1 is faster) from the
// minimum and the median of interleaved runs, and the file size (below 1
// is smaller).
//
// The bitmaps are the real photographs and screenshots of the picture
// corpus (make_picture_corpus.py), its 8-bit RGB and 256-colour palette
// forms, decoded once by our reader into the 24- and 8-bit bottom-up rows
// the document image hands the writer. libpng gets those rows as they
// are, told that they are blue, green, red and given bottom row last.

#include "codecs/image/png_reader.h"
#include "codecs/image/png_writer.h"
#include "interleaved.h"
#include "picture_bench.h"

#include <png.h>

#include <csetjmp>
#include <cstdio>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr int kRounds = 9;
constexpr std::int64_t kCap = std::int64_t{1} << 30;

using Pictures = std::vector<codecs::image::Picture>;

Pictures decodeForm(const bench::Files& files) {
    Pictures pictures;
    for (const std::string& f : files) {
        auto load = codecs::image::readPng(f, kCap);
        if (!load.error.empty()) throw std::runtime_error("ours failed to read a corpus PNG: " + load.error);
        pictures.push_back(std::move(load.picture));
    }
    return pictures;
}

std::size_t encodeOurs(const Pictures& pictures) {
    std::size_t total = 0;
    for (const auto& p : pictures) {
        const std::string file = codecs::image::pngFileBytes(p.bits, p.info);
        if (file.empty()) throw std::runtime_error("ours failed");
        total += file.size();
    }
    return total;
}

void appendToString(png_structp png, png_bytep data, png_size_t n) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<const char*>(data), n);
}

std::size_t encodeLibpng(const codecs::image::Picture& p) {
    const BITMAPINFOHEADER& h = p.info.bmiHeader;
    const std::size_t stride = (static_cast<std::size_t>(h.biWidth) * h.biBitCount + 31) / 32 * 4;
    std::string out;
    std::vector<png_bytep> rows;
    for (int y = h.biHeight - 1; y >= 0; --y)
        rows.push_back(const_cast<png_bytep>(p.bits.data() + stride * static_cast<std::size_t>(y)));
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        throw std::runtime_error("libpng failed");
    }
    png_set_write_fn(png, &out, appendToString, nullptr);
    const bool palette = h.biBitCount <= 8;
    png_set_IHDR(png, info, static_cast<png_uint_32>(h.biWidth), static_cast<png_uint_32>(h.biHeight),
                 palette ? h.biBitCount : 8, palette ? PNG_COLOR_TYPE_PALETTE : PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    std::vector<png_color> colours;
    if (palette) {
        for (int i = 0; i < 1 << h.biBitCount; ++i)
            colours.push_back({p.info.bmiColors[i].rgbRed, p.info.bmiColors[i].rgbGreen, p.info.bmiColors[i].rgbBlue});
        png_set_PLTE(png, info, colours.data(), static_cast<int>(colours.size()));
    }
    png_write_info(png, info);
    if (!palette) png_set_bgr(png);
    png_write_image(png, rows.data());
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return out.size();
}

std::size_t encodeLibpngAll(const Pictures& pictures) {
    std::size_t total = 0;
    for (const auto& p : pictures) total += encodeLibpng(p);
    return total;
}

}  // namespace

int main() {
    const auto corpus = bench::loadPictureCorpus(DUOPAN_PICTURE_CORPUS_DIR);
    bool any = false;
    for (const char* form : {"rgb8", "palette8"}) {
        const auto found = corpus.find(form);
        if (found == corpus.end()) continue;
        any = true;
        const Pictures pictures = decodeForm(found->second);
        std::size_t oursSize = 0, peerSize = 0;
        bench::Samples ours, peer;
        bench::interleave(
            kRounds, ours, peer, [&] { return bench::timed([&] { return encodeOurs(pictures); }, oursSize); },
            [&] { return bench::timed([&] { return encodeLibpngAll(pictures); }, peerSize); });
        bench::printRatio(std::string(form) + " (" + std::to_string(pictures.size()) + " pictures)", ours, peer);
        std::printf("%-40s size ratio %.3f\n", "", static_cast<double>(oursSize) / static_cast<double>(peerSize));
    }
    if (!any) std::printf("no pictures in %s (make_picture_corpus.py needs Pillow)\n", DUOPAN_PICTURE_CORPUS_DIR);
    return 0;
}

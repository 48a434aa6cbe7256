// TIFF decoding against libtiff (TIFFReadRGBAImageOriented, bottom row
// first, as a picture is shown) on the same files, in one run, printed as ratios (ours / libtiff's
// time: below 1 is faster), the minimum and the median of interleaved
// repetitions.
//
// The corpus (make_tiff_corpus.sh, built with the benchmarks) holds real
// photographs re-encoded by ImageMagick: uncompressed, LZW with and
// without the predictor, PackBits, and LZW grey. Each case decodes every
// file of one form. Both give rows ready to be shown, bottom-up: ours
// blue, green, red (grey with its palette), libtiff's red, green, blue,
// alpha.

#include "codecs/image/tiff_reader.h"
#include "picture_bench.h"

#include <tiffio.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

constexpr std::int64_t kCap = std::int64_t{1} << 30;
using bench::Files;

std::size_t decodeOurs(const Files& files) {
    std::size_t bytes = 0;
    for (const std::string& f : files) {
        const auto load = codecs::image::readTiff(f, kCap);
        if (!load.error.empty()) throw std::runtime_error("ours failed on a TIFF: " + load.error);
        bytes += load.picture.info.bmiHeader.biSizeImage;
    }
    return bytes;
}

// A file in memory as libtiff's client procedures read it.
struct Memory {
    const std::string* file;
    toff_t at;
};

tsize_t readMemory(thandle_t h, tdata_t out, tsize_t n) {
    auto* m = static_cast<Memory*>(h);
    const auto count = static_cast<tsize_t>(std::min<toff_t>(static_cast<toff_t>(n), m->file->size() - std::min<toff_t>(m->at, m->file->size())));
    std::memcpy(out, m->file->data() + m->at, static_cast<std::size_t>(count));
    m->at += static_cast<toff_t>(count);
    return count;
}
tsize_t writeNothing(thandle_t, tdata_t, tsize_t) { return 0; }
toff_t seekMemory(thandle_t h, toff_t off, int whence) {
    auto* m = static_cast<Memory*>(h);
    m->at = whence == SEEK_SET ? off : whence == SEEK_CUR ? m->at + off : m->file->size() + off;
    return m->at;
}
int closeNothing(thandle_t) { return 0; }
toff_t sizeOfMemory(thandle_t h) { return static_cast<Memory*>(h)->file->size(); }
int mapNothing(thandle_t, tdata_t*, toff_t*) { return 0; }
void unmapNothing(thandle_t, tdata_t, toff_t) {}

std::size_t decodeLibtiff(const Files& files) {
    std::size_t bytes = 0;
    std::vector<std::uint32_t> raster;
    for (const std::string& f : files) {
        Memory m{&f, 0};
        TIFF* tif = TIFFClientOpen("memory", "rm", &m, readMemory, writeNothing, seekMemory, closeNothing,
                                   sizeOfMemory, mapNothing, unmapNothing);
        if (!tif) throw std::runtime_error("libtiff failed");
        std::uint32_t width = 0, height = 0;
        TIFFGetField(tif, TIFFTAG_IMAGEWIDTH, &width);
        TIFFGetField(tif, TIFFTAG_IMAGELENGTH, &height);
        raster.resize(std::size_t{width} * height);
        if (!TIFFReadRGBAImageOriented(tif, width, height, raster.data(), ORIENTATION_BOTLEFT, 0))
            throw std::runtime_error("libtiff failed on a picture");
        bytes += raster.size() * 4;
        TIFFClose(tif);
    }
    return bytes;
}

}  // namespace

int main(int argc, char** argv) {
    TIFFSetWarningHandler(nullptr);
    const auto corpus = bench::loadPictureCorpus(DUOPAN_TIFF_CORPUS_DIR);
    if (corpus.empty()) {
        std::printf("no TIFF corpus under %s\n", DUOPAN_TIFF_CORPUS_DIR);
        return 0;
    }
    std::vector<bench::PictureCase> cases;
    for (const auto& [form, files] : corpus) cases.push_back(bench::addPictureCase(form, files, decodeOurs, "libtiff", decodeLibtiff));
    bench::runPictureCases(argc, argv, cases);
    return 0;
}

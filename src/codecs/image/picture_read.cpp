/*
 * Runs a format's decoder, reshapes its result and words the status. For BMP, BMZ, PNG and GIF the
 * load is moved into a fresh PictureRead, any crop still to do is applied and the status comes
 * last, so a failure at an earlier step leaves it empty. TIFF brings its own status, and JPEG is
 * built field by field from a result number. An error set by a decoder passes through the later
 * steps untouched.
 */
#include "codecs/image/picture_read.h"

#include "codecs/image/bmz_reader.h"
#include "codecs/image/gif_reader.h"
#include "codecs/image/image_error.h"
#include "codecs/image/jpeg_reader.h"
#include "codecs/image/picture_crop.h"
#include "codecs/image/png_reader.h"
#include "codecs/image/tiff_reader.h"

#include <cstdio>
#include <utility>

namespace codecs::image {
namespace {

// The spare a compressed bitmap's work buffer keeps behind its entry.
constexpr std::int64_t kBmzBufferSpare = 1000;

PictureRead taken(PictureLoad&& load) {
    PictureRead read;
    // Only the base part is assigned; the status and components keep their defaults.
    static_cast<PictureLoad&>(read) = std::move(load);
    return read;
}

// The status of a read picture: `format` with `value`, by default the
// bit count of its rows.
void name(PictureRead& read, const char* format, int value = -1) {
    if (!read.error.empty()) return;
    char text[32];
    std::snprintf(text, sizeof text, format, value < 0 ? read.picture.info.bmiHeader.biBitCount : value);
    read.status = text;
}

// The crop of a picture decoded whole: margins that leave no pixel refuse it.
void cropDecoded(PictureRead& read, const CropMargins& crop) {
    // The whole read is replaced, so the pixels and any status go with it.
    if (read.error.empty() && !cropPicture(read.picture, crop)) read = taken({kErrGeometry, {}});
}

}  // namespace

PictureRead readBmpPicture(std::string_view file, const PictureLimits& limits) {
    PictureRead read = taken(readBmp(file, {limits.fileCap, limits.crop}));
    name(read, "Bitmap %d bit");
    return read;
}

PictureRead readBmzPicture(std::string_view file, const PictureLimits& limits) {
    // A cap of 5000 allows an entry of 3999 bytes. A negative result must be refused before the
    // cast below, which would turn it into a huge limit.
    const std::int64_t mostEntry = limits.pictureCap - kBmzBufferSpare - 1;
    if (mostEntry < 0 || bmzStatedSize(file) > mostEntry) return taken({kErrEntryTooLarge, {}});
    PictureRead read = taken(readBmz(file, {limits.fileCap, limits.crop}, static_cast<std::uint64_t>(mostEntry)));
    name(read, "Bitmap(zip) %d bit");
    return read;
}

PictureRead readPngPicture(std::string_view file, const PictureLimits& limits) {
    PictureRead read = taken(readPng(file, limits.pictureCap));
    cropDecoded(read, limits.crop);
    name(read, "Ping %d bit");
    return read;
}

PictureRead readGifPicture(std::string_view file, const PictureLimits& limits) {
    GifLoad load = readGif(file, limits.pictureCap);
    const int codeBits = load.minCodeBits;
    PictureRead read = taken(std::move(load));
    cropDecoded(read, limits.crop);
    // The status gives the file's code size, not the bit count of the decoded rows.
    name(read, "GIF %d bit", codeBits);
    return read;
}

PictureRead readTiffPicture(std::string_view file, const PictureLimits& limits) {
    TiffLoad load = readTiff(file, limits.pictureCap);
    // Held aside because a refused crop replaces the whole read, and put back afterwards.
    std::string status = std::move(load.status);
    PictureRead read = taken(std::move(load));
    cropDecoded(read, limits.crop);
    read.status = std::move(status);
    return read;
}

PictureRead readJpegPicture(std::string_view file, const PictureLimits& limits) {
    JpegLoad load = readJpeg(file, limits.pictureCap);
    PictureRead read;
    if (load.result != 0) {
        read.error = load.bitmapMemoryFailed ? kErrMemory : kErrPictureData;
        return read;
    }
    read.picture = std::move(load.picture);
    read.components = load.components;
    read.status = "Jpeg " + std::to_string(load.components) + " color";
    // A one-component picture never gets the suffix, even with the mark set.
    if (limits.cmyk && load.components != 1) read.status += " cmy";
    return read;
}

}  // namespace codecs::image

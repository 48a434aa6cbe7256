/*
 * Serves a request for one picture instead of the page text. The request sets the read position
 * and a walk depth; that depth then tells the asked picture's stream from others, both when the
 * stream's buffer size is chosen and when its decoded bytes are ready. At the end the filter code
 * decides between the embedded-picture writer and a bitmap built from samples. Width, height and
 * depth must have been read from the image's keys before its stream starts.
 */
#include "convert/pdf/pdf_image_extract.h"

#include "convert/embedded_picture.h"
#include "convert/pdf/pdf_raw_bitmap.h"
#include "platform/file.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <string_view>

namespace convert::pdf {
namespace {

// Added to an object number, which is below kPdfMaxObjects, these keep the kinds apart: object 12
// becomes 100012, 200012 or 300012. A raised number no longer passes the range test in
// PdfStartPictureRequest.
constexpr int kBitmapServed = 100000;
constexpr int kJpegServed = 200000;
constexpr int kFaxServed = 300000;

bool extractable(int filter) {
    return filter == kPdfFilterFlate || filter == kPdfFilterDct || filter == kPdfFilterRawImage ||
           filter == kPdfFilterCcitt || filter == kPdfFilterLzwDone;
}

// Samples written as a bitmap. Their depth is inferred from their count
// where the keys leave it open: three or four bytes a pixel are RGB or
// RGB with a fourth byte; samples of /Colors components are shown as one
// grey row of them, predictor bytes included.
void saveSamples(Conversion& c, std::int64_t n) {
    PdfImageState& image = c.pdf.image;
    std::int64_t width = image.width;
    const std::int64_t area = width * image.height;
    // Each row has one predictor byte before its components, so 100 pixels of three colours give a
    // row of 301 samples.
    if (image.colours > 1) {
        width = image.colours * width + 1;
    } else if (n >= 6 * area) {
        // With this many bytes the keys' depth is kept and the count is cut to what it needs: 100
        // by 100 pixels at 8 bits use 10,000 bytes. Below that, 40,000 bytes mean 32 bits and
        // 30,000 mean 24.
        n = image.bits * area / 8;
    } else if (n >= 4 * area) {
        image.bits = 32;
    } else if (n >= 3 * area) {
        image.bits = 24;
    }
    const std::string_view samples(c.pdf.stream_buf.data(), std::min(c.pdf.stream_buf.size(), static_cast<std::size_t>(n)));
    if (platform::writeFileAtomic(pictureWorkFile(c, "temp.txt"), samples) == 0)
        PdfSaveRawImageAsBmp(c, image.palette, image.paletteLength, static_cast<int>(std::min<std::int64_t>(n, INT_MAX)),
                             static_cast<int>(std::min<std::int64_t>(width, INT_MAX)), image.height, image.bits,
                             image.jpeg_cmyk);
    c.jump_target += kBitmapServed;
}

void saveEmbedded(Conversion& c, int n) {
    PdfImageState& image = c.pdf.image;
    const bool fax = c.pdf.stream.filter == kPdfFilterCcitt;
    // For fax data the inversion noted from the keys is carried over; other colour forms become
    // plain fax.
    if (fax) image.jpeg_cmyk = image.jpeg_cmyk == kPdfColourInverted ? kPdfColourFaxInverted : kPdfColourFax;
    const std::string_view data(c.pdf.stream_buf.data(), std::min(c.pdf.stream_buf.size(), static_cast<std::size_t>(n)));
    PdfSaveEmbeddedImage(c, data, image.kClass, image.jpeg_cmyk, image.width, image.height);
    c.jump_target += fax ? kFaxServed : kJpegServed;
}

}  // namespace

bool PdfStartPictureRequest(Conversion& c) {
    if (c.jump_target < 1 || c.jump_target >= kPdfMaxObjects || c.jump_kind <= 0) return false;
    c.read_pos = c.pdf.obj_offset[static_cast<std::size_t>(c.jump_target)];
    c.pdf.image.jumpDepth = 1;
    // The letter packs both settings: 'g' gives 6, so img_o_flag is 1 and img_rotate is 2.
    c.jump_kind -= 'a';
    c.img_o_flag = c.jump_kind >> 2;
    c.img_rotate = c.jump_kind & 3;
    return true;
}

void PdfNoteAskedPicture(Conversion& c, int depth) {
    const PdfImageState& image = c.pdf.image;
    PdfStreamState& s = c.pdf.stream;
    s.askedImage = image.jumpDepth > 0 && image.jumpDepth == depth && image.width >= kPdfMinPictureSide &&
                   image.height >= kPdfMinPictureSide;
    if (!s.askedImage) {
        s.askedImageSize = 0;
        return;
    }
    const std::int64_t area = std::int64_t{image.width} * image.height;
    // Eight-bit samples are counted at four bytes a pixel, enough for four components. A 200 by
    // 100 picture gets 82,000 bytes at 8 bits and 4,500 at 1 bit.
    const std::int64_t size = (image.bits == 8 ? area * 4 : image.bits * area / 8) + 2000;
    // Beyond the stream buffer the inflation refuses the picture as too large.
    s.askedImageSize = static_cast<int>(std::clamp<std::int64_t>(size, 1, std::int64_t{c.pdf.cfmax} + 1));
}

PdfPictureEnd PdfPictureAtStreamEnd(Conversion& c, int depth, int n) {
    PdfImageState& image = c.pdf.image;
    if (image.jumpDepth <= 0 || image.jumpDepth != depth) return PdfPictureEnd::other;
    const int filter = c.pdf.stream.filter;
    if (!extractable(filter) || n <= 0 || image.width < kPdfMinPictureSide || image.height < kPdfMinPictureSide) {
        // Depth 0 means no picture is asked for, so later streams are reported as other.
        image.jumpDepth = 0;
        return PdfPictureEnd::dropped;
    }
    if (filter == kPdfFilterDct || filter == kPdfFilterCcitt) saveEmbedded(c, n);
    else saveSamples(c, n);
    image.served = true;
    // This has to follow the save, which reads the data through a view into this buffer.
    c.pdf.stream_buf = std::string();
    return PdfPictureEnd::extracted;
}

void PdfClearImageState(Conversion& c) {
    PdfImageState& image = c.pdf.image;
    image.jumpDepth = image.bits = image.paletteLength = 0;
    c.pdf.stream.filter = kPdfFilterNone;
    c.pdf.stream.prefilter = kPdfPreNone;
}

}  // namespace convert::pdf

/*
 * Carries a bitmap through a fixed chain of stages that pass its rows between two buffers, and
 * words the status text for the result. TransformImage sets the order, while Buffers tracks which
 * buffer holds the rows. The header in info has to match those rows after every stage, because the
 * next one takes its stride and height from it. Expansion, geometry and resizing write to the
 * other buffer and swap through take; colour correction and effects work in place. A failed stage
 * ends the run with size 0, though info may already have changed by then.
 */
#include "textview/image_transform.h"

#include "codecs/image/bitmap_layout.h"
#include "codecs/image/colour_convert.h"
#include "textview/image_geometry.h"
#include "textview/image_raster.h"
#include "textview/image_resize.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <utility>

namespace textview {

namespace {

// Source sizes from this on are reduced with a size check first.
constexpr std::int64_t kLargeSource = 5000000;

// The two buffers of the pipeline; `current` holds the rows so far.
struct Buffers {
    std::span<unsigned char> current;
    std::span<unsigned char> other;
    std::int64_t size = 0;

    std::span<const unsigned char> rows() const { return current.first(static_cast<std::size_t>(size)); }
    // Takes a stage's result from the other buffer; false when it made none.
    bool take(std::int64_t made) {
        // On failure the buffers keep their roles and the size stands; on success the old input
        // becomes the next stage's output space.
        if (made <= 0) return false;
        std::swap(current, other);
        size = made;
        return true;
    }
};

// Cuts the header's height so that its rows lie within `bytes`; false when
// not one row does.
bool cutHeight(BITMAPINFOHEADER& header, std::int64_t bytes) {
    const std::int64_t stride = codecs::image::rowStride(header.biWidth, header.biBitCount);
    if (stride <= 0 || header.biHeight < 1 || bytes < stride) return false;
    // Whole rows are kept: with a stride of 300 and 10000 bytes, a height of 50 becomes 33 and the
    // image size 9900.
    if (static_cast<std::int64_t>(header.biHeight) * stride > bytes) header.biHeight = static_cast<std::int32_t>(bytes / stride);
    header.biSizeImage = static_cast<DWORD>(header.biHeight * stride);
    return true;
}

std::uint8_t clamp(int v) { return static_cast<std::uint8_t>(std::clamp(v, 0, 255)); }

bool expandStage(Buffers& b, BitmapInfo& info) {
    // Works on a copy of the header and palette, so that a failure leaves info describing the
    // unexpanded rows still in current.
    BitmapInfo expanded = info;
    std::vector<unsigned char> rows = codecs::image::expandTo24Bit(b.rows(), expanded);
    if (rows.empty()) return false;
    if (!cutHeight(expanded.bmiHeader, static_cast<std::int64_t>(b.other.size()))) return false;
    const std::size_t n = expanded.bmiHeader.biSizeImage;
    std::memcpy(b.other.data(), rows.data(), n);
    info = expanded;
    return b.take(static_cast<std::int64_t>(n));
}

// Per pixel, channels in storage order B, G, R.
void colourCodeStage(std::span<unsigned char> rows, const Raster& r, int code) {
    for (std::int64_t y = 0; y < r.height; ++y) {
        unsigned char* p = rows.data() + y * r.stride;
        for (std::int64_t x = 0; x < r.width; ++x, p += 3) {
            // All three channels are read before the first write, since later outputs need bytes
            // that earlier ones replace. With code 1 the bytes 10, 20, 30 become 225, 235, 245.
            const int b = p[0], g = p[1], red = p[2];
            if (code == 1) {
                p[0] = clamp(255 - red);
                p[1] = clamp(255 - g);
                p[2] = clamp(255 - b);
            } else {
                // These sums can leave the byte range: g 0 with red 200 gives 328, which clamp
                // holds at 255 where a bare cast would wrap to 72.
                p[0] = clamp(128 - g + red);
                p[1] = clamp(128 - g + b);
                p[2] = clamp(red + g - 128);
            }
        }
    }
}

void effectsStage(std::span<unsigned char> rows, const Raster& r, BitmapInfo& info, bool invert) {
    if (!invert) return;
    if (r.bits == 24) {
        for (std::int64_t y = 0; y < r.height; ++y) {
            unsigned char* p = rows.data() + y * r.stride;
            // Stops at the last pixel byte, so row padding keeps its value.
            for (std::int64_t i = 0; i < r.width * 3; ++i) p[i] = static_cast<unsigned char>(255 - p[i]);
        }
        return;
    }
    // Palette rows hold indices, so changing the colours inverts the picture without touching the
    // rows.
    for (RGBQUAD& c : info.bmiColors) {
        c.rgbBlue = static_cast<BYTE>(255 - c.rgbBlue);
        c.rgbGreen = static_cast<BYTE>(255 - c.rgbGreen);
        c.rgbRed = static_cast<BYTE>(255 - c.rgbRed);
    }
}

bool resizeStage(Buffers& b, BitmapInfo& info, const ImageSwitches& s) {
    const int fine = s.img_zoom_fine >= 1 && s.img_zoom_fine <= 9 ? s.img_zoom_fine : 0;
    // With nothing to scale there is no swap, and the rows stay in whichever buffer they are in.
    // Step 5 with a fine zoom goes on to ReduceImage with divisor 1.
    if (s.img_zoom == 5 && fine == 0) return true;
    if (s.img_zoom > 5) return b.take(EnlargeImage(b.rows(), b.other, info, enlargeFactor(s.img_zoom), fine));
    // A 1-bit picture derives its dark index from the palette: if colour 0 has a blue of 128 or
    // more, ReduceImage takes index 1 as the dark one.
    const int param = info.bmiHeader.biBitCount == 1 ? info.bmiColors[0].rgbBlue : s.reduce_param;
    return b.take(ReduceImage(b.rows(), b.other, info, reduceDivisor(s.img_zoom), fine, param));
}

}  // namespace

TransformOutcome TransformImage(std::span<unsigned char> work, std::span<unsigned char> out, BitmapInfo& info,
                                ImageSwitches s, std::int64_t dataSize, const ImageLimits& limits) {
    TransformOutcome outcome;
    BITMAPINFOHEADER& h = info.bmiHeader;
    std::int64_t source = std::min<std::int64_t>(dataSize, static_cast<std::int64_t>(work.size()));
    outcome.fileOver = source > limits.fileBytes;
    source = std::min(source, limits.fileBytes);
    const int step = std::clamp(s.img_zoom, 1, 9);
    std::int64_t expected = source;
    // Both directions scale, hence the factor twice: 6000000 bytes at step 3 give 6000000 / 4 / 4
    // = 375000, and 4000000 at step 7 give 64000000. This estimate sets a flag and does not stop
    // the run.
    if (step < 5 && source >= kLargeSource) expected = source / reduceDivisor(step) / reduceDivisor(step);
    else if (step > 5) expected = static_cast<std::int64_t>(enlargeFactor(step)) * enlargeFactor(step) * source;
    outcome.outOver = expected > limits.dataBytes;
    if (!cutHeight(h, source)) return outcome;

    Buffers b{work, out, source};
    const int bits = h.biBitCount;
    // Depths of 16 and 32 bits are expanded unconditionally, palette depths just when effects are
    // wanted or forced and img_expand asks for it.
    if (bits == 16 || bits == 32 || (bits < 24 && (s.img_effects || s.jpeg_cmyk == -2) && s.img_expand == 1)) {
        if (!expandStage(b, info)) return outcome;
    }
    std::optional<Raster> r = rasterOf(h, static_cast<std::size_t>(b.size));
    if (!r) return outcome;
    if (r->bits == 24 && s.jpeg_cmyk > 0) {
        colourCodeStage(b.current, *r, s.jpeg_cmyk);
        s.jpeg_cmyk = 0;
    }
    if (s.img_o_flag == 1 && !b.take(MirrorImage(b.rows(), b.other, info))) return outcome;
    if (s.img_flip_ud == 1 && !b.take(FlipImage(b.rows(), b.other, info))) return outcome;
    if (s.img_rotate >= 1 && s.img_rotate <= 3 && !b.take(RotateImage(b.rows(), b.other, info, s.img_rotate)))
        return outcome;
    if (!resizeStage(b, info, s)) return outcome;
    // The stages above rewrite the header, so the raster taken before them no longer gives the
    // right stride and height.
    r = rasterOf(h, static_cast<std::size_t>(b.size));
    if (!r) return outcome;
    if (s.img_transform == 1 && (s.img_effects == 1 || s.jpeg_cmyk == -2))
        effectsStage(b.current, *r, info, s.img_invert == 1 || s.jpeg_cmyk == -2);

    // The result ends in the output buffer, cut to it and to the data limit.
    const std::int64_t room = std::min<std::int64_t>({b.size, static_cast<std::int64_t>(out.size()), limits.dataBytes});
    if (room < b.size) outcome.outOver = true;
    if (!cutHeight(h, room)) return outcome;
    const std::int64_t kept = h.biSizeImage;
    // Each take swaps the buffers, so an odd number of them ends in out and an even number in
    // work. The cut to room above keeps this copy within out.
    if (b.current.data() != out.data()) std::memcpy(out.data(), b.current.data(), static_cast<std::size_t>(kept));
    outcome.size = kept;
    return outcome;
}

std::string imageStatusText(const ImageStatusFacts& f, bool zoomFirst) {
    char size[96];
    if (f.atFileLimit) std::snprintf(size, sizeof size, "W%d x H(%d)Over! x %dbits ", f.width, f.height, f.bits);
    else std::snprintf(size, sizeof size, "W%d x H%d x %dbits ", f.width, f.height, f.bits);
    std::string zoom = zoomText(f.zoom);
    // A limit notice replaces the zoom text, and the file limit wins when both flags are set.
    if (f.fileOver) zoom = "[Pict File Max. Over]";
    else if (f.outOver) zoom = "[Pict Out Max. Over]";
    std::string text = zoomFirst ? zoom + "   " + size : size + zoom;
    static constexpr const char* kRotation[] = {"", "  + 90deg", "  +180deg", "  +270deg"};
    if (f.rotate >= 1 && f.rotate <= 3) text += kRotation[f.rotate];
    const int compressed = f.compressed == 99 ? 1 : f.compressed;
    if (compressed > 1) {
        char note[48];
        std::snprintf(note, sizeof note, "  (compressed  1/%d )", compressed);
        text += note;
    }
    return text;
}

}  // namespace textview

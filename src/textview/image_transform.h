#pragma once
// The picture display's pipeline: from the pane's copy of the document
// image to the rows it paints. The stages run in a fixed order, each one
// reading the current buffer and writing the other: conversion to 24 bits,
// colour-code correction, left-right mirror, upside-down flip, rotation,
// enlargement or reduction, colour effects. The pipeline never writes past
// either buffer: a result that does not fit is cut to the rows that do.

#include "platform/bitmap_types.h"
#include "textview/image_zoom.h"

#include <cstdint>
#include <span>
#include <string>

namespace textview {

// The display switches of one redraw, a copy the pipeline may change.
struct ImageSwitches {
    int img_zoom = 5;       // zoom step 1 to 9 (image_zoom.h)
    int jpeg_cmyk = 0;      // 1: the channels hold C, M, Y; other positive: mixed-channel fix; -2: force the effects
    int img_rotate = 0;     // quarter turns clockwise
    int img_zoom_fine = 0;  // tenths, 0 off
    int reduce_param = 0;   // parameter of the reduction (1 bit: dark index rule)
    int img_flip_ud = 0;
    int img_o_flag = 0;     // mirror left to right
    int img_effects = 0;    // the colour-effects stage is wanted
    int img_transform = 0;  // a geometric or colour transform is pending
    int img_expand = 0;     // convert a palette picture to 24 bits first
    int img_invert = 0;     // the effects stage inverts the colours
};

// Whether a redraw with these switches turns, mirrors, flips or inverts
// the picture (colour effects count only while they invert).
inline bool transformsPicture(const ImageSwitches& s) {
    return s.img_rotate || s.img_o_flag || s.img_flip_ud || (s.img_effects && s.img_invert == 1);
}

// bmpfile (largest source) and bmpdata (largest result), in bytes.
struct ImageLimits {
    std::int64_t fileBytes = 6291456;
    std::int64_t dataBytes = 52428800;
};

struct TransformOutcome {
    std::int64_t size = 0;  // bytes of the result in the output buffer, 0 on failure
    bool fileOver = false;  // the source exceeded the file limit
    bool outOver = false;   // the result exceeded the data limit and was cut
};

// Runs the pipeline over the first dataSize bytes of `work` (the source
// rows as `info` describes them) with `out` as the other buffer; the
// result ends in `out` and `info` describes it (width, height, depth,
// image size, and the palette the effects changed).
TransformOutcome TransformImage(std::span<unsigned char> work, std::span<unsigned char> out, BitmapInfo& info,
                                ImageSwitches switches, std::int64_t dataSize, const ImageLimits& limits);

// The facts the picture status names.
struct ImageStatusFacts {
    int width = 0;
    int height = 0;
    int bits = 0;
    ZoomStep zoom;
    int rotate = 0;
    bool atFileLimit = false;  // a BMP read up to the file limit
    bool fileOver = false;
    bool outOver = false;
    int compressed = 0;  // the metafile divisor; 99 reads as 1
};

// "W%d x H%d x %dbits " with the zoom text after it, or with zoomFirst the
// zoom text, three blanks and the size text; then the rotation and the
// metafile divisor.
std::string imageStatusText(const ImageStatusFacts& facts, bool zoomFirst);

}  // namespace textview

#pragma once
// A point of a page, in 1/100 point, as the page grid sees it once the
// page's /Rotate (a clockwise turn, kept by the walk) is undone: the
// reflected coordinate is measured against the media box's extent (plus
// one point) in the direction it came from.

#include "convert/conversion.h"

#include <cstdint>

namespace convert::pdf {

struct PdfPoint {
    std::int64_t x = 0, y = 0;
};

inline PdfPoint PdfTurnByPage(const Conversion& c, std::int64_t x, std::int64_t y) {
    const std::int64_t w = c.pdf.page_width + 100;
    const std::int64_t h = c.pdf.page_height + 100;
    switch (c.pdf.walk.rotation) {
        case 90: return {y, h - x};
        case 180: return {w - x, h - y};
        case 270: return {w - y, x};
        default: return {x, y};
    }
}

}  // namespace convert::pdf

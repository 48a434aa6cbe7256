/*
 * Builds the short text that names a picture's zoom and turn.
 */
#include "filelist/image_save_names.h"

#include <algorithm>
#include <cstdio>

namespace filelist {

namespace {

constexpr int kOneToOne = 5;

}  // namespace

std::string imageScaleText(int zoom, int fine, int rotate) {
    zoom = std::clamp(zoom, 1, 9);
    // Each zoom step halves or doubles: the factor below 1:1 divides, above multiplies.
    const int reduction = zoom < kOneToOne ? 1 << (kOneToOne - zoom) : 1;
    const int enlargement = zoom > kOneToOne ? 1 << (zoom - kOneToOne) : 1;
    char text[64];
    // Zoom 3 gives " 1/4" and zoom 6 " x 2". With fine 5, zoom 4 gives 10 * 5 / 2, " x25%", and
    // zoom 6 gives " x100%".
    if (fine == 0) std::snprintf(text, sizeof text, zoom <= kOneToOne ? " 1/%d" : " x %d", zoom <= kOneToOne ? reduction : enlargement);
    else std::snprintf(text, sizeof text, " x%d%%", zoom <= kOneToOne ? 10 * fine / reduction : 10 * fine * enlargement);
    // A turn outside 1 to 3 adds nothing.
    static constexpr const char* kTurns[] = {"", "    rot = + 90 deg", "    rot = +180 deg", "    rot = +270 deg"};
    return std::string(text) + (rotate >= 1 && rotate <= 3 ? kTurns[rotate] : "");
}

}  // namespace filelist

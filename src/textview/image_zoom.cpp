/*
 * Converts between zoom steps, scale factors and the status text, using integer arithmetic
 * throughout. Both factor functions clamp the step, so out-of-range steps act as 1 or 9.
 */
#include "textview/image_zoom.h"

#include <cstdio>

namespace textview {

int reduceDivisor(int step) {
    if (step >= 5) return 1;
    return 1 << (5 - (step < 1 ? 1 : step));
}

int enlargeFactor(int step) {
    if (step <= 5) return 1;
    return 1 << ((step > 9 ? 9 : step) - 5);
}

ZoomStep fitZoom(int windowWidth, int imageWidth) {
    if (imageWidth <= windowWidth || imageWidth <= 0) return {};
    // Widened before multiplying so that a large window width cannot overflow int.
    const long long r = static_cast<long long>(windowWidth) * 100 / imageWidth;
    if (r <= 6) return {1, 0};
    ZoomStep zoom;
    if (r > 50) zoom = {5, static_cast<int>(r / 10)};
    else if (r >= 26) zoom = {4, static_cast<int>(2 * r / 10)};
    else if (r >= 13) zoom = {3, static_cast<int>(4 * r / 10)};
    else zoom = {2, static_cast<int>(8 * r / 10)};
    // For example, R = 26 gives step 4 with fine 5, which becomes step 3 without fine zoom: 25%. R
    // = 30 stays at step 4 with fine 6.
    if (zoom.fine <= 5) zoom = {zoom.step - 1, 0};
    return zoom;
}

std::string zoomText(ZoomStep zoom) {
    char text[32];
    if (zoom.fine > 0) {
        const int percent = zoom.step <= 5 ? 10 * zoom.fine / reduceDivisor(zoom.step) : 10 * zoom.fine * enlargeFactor(zoom.step);
        std::snprintf(text, sizeof text, " x%d%%", percent);
    } else if (zoom.step <= 5) {
        std::snprintf(text, sizeof text, " 1/%d", reduceDivisor(zoom.step));
    } else {
        std::snprintf(text, sizeof text, " x %d", enlargeFactor(zoom.step));
    }
    return text;
}

}  // namespace textview

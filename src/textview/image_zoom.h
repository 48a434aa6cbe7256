#pragma once
// The zoom steps of the picture display and the texts that name them.
// Step 5 shows the picture 1:1; steps 4 to 1 reduce by 2, 4, 8, 16 and
// steps 6 to 9 enlarge by 2, 4, 8, 16. Fine zoom, in tenths (6 to 10, 0
// off), scales within a step: step 6 with fine 6 is 120%.

#include <string>

namespace textview {

struct ZoomStep {
    int step = 5;
    int fine = 0;
};

// 1, 2, 4, 8, 16 for steps 5 down to 1 (1 for steps above 5).
int reduceDivisor(int step);
// 2, 4, 8, 16 for steps 6 to 9 (1 for steps up to 5).
int enlargeFactor(int step);

// The step and fine zoom that fit an image `imageWidth` pixels wide into a
// window `windowWidth` wide: 1:1 when it fits, else by the ratio R =
// windowWidth × 100 / imageWidth: above 50 step 5 with fine R / 10, 26 to
// 50 step 4 with 2R / 10, 13 to 25 step 3 with 4R / 10, 7 to 12 step 2
// with 8R / 10 (a fine of 5 or less drops to the step below without fine
// zoom), 6 or less step 1.
ZoomStep fitZoom(int windowWidth, int imageWidth);

// The zoom part of the picture status: with fine zoom " x%d%%" (the
// percentage), without it " 1/%d" (the divisor) or " x %d" (the factor).
std::string zoomText(ZoomStep zoom);

}  // namespace textview

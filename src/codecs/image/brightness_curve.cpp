/*
 * Maps a level through a curve of two or three straight parts chosen by the step, in integer
 * arithmetic, and caps the result at 255.
 */
#include "codecs/image/brightness_curve.h"

#include <algorithm>

namespace codecs::image {
namespace {

// The knee of the three-part curves, or 0 for a step that has none.
int kneeOf(int step) {
    if (step >= -3 && step <= -1) return 16 * (step + 4);
    if (step >= 1 && step <= 3) return 16 * (step + 3);
    return 0;
}

int rawCurve(int level, int step) {
    const int knee = kneeOf(step);
    if (knee > 0) {
        if (level < knee) return level / 2;
        // The parts meet at both ends: at step 1 the knee is 64, level 64 gives 32 and level 192
        // gives 224.
        if (level <= knee + 128) return level + level / 2 - knee;
        return level / 2 + 128;
    }
    switch (step) {
    case -5: return 2 * level;
    case -4: return level < 128 ? level + level / 2 : level / 2 + 128;
    case 4: return level < 128 ? level / 2 : level + level / 2 - 128;
    default: return level < 128 ? 0 : 2 * level - 255;
    }
}

}  // namespace

int brightnessCurve(int level, int step) { return std::min(rawCurve(level, step), 255); }

}  // namespace codecs::image

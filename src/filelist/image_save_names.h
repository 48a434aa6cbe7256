#pragma once
// The texts of the list's save of several pictures: the scale and turn of
// the shown picture that the question for the added name characters
// names.

#include <string>

namespace filelist {

// " 1/4", " x 2" or with fine zoom " x80%", then the turn
// ("    rot = + 90 deg") for img_rotate 1 to 3. `zoom` is img_zoom (5 is
// 1:1), `fine` img_zoom_fine (0 off), `rotate` img_rotate.
std::string imageScaleText(int zoom, int fine, int rotate);

}  // namespace filelist

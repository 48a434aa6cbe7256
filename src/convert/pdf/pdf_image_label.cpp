/*
 * Folds a picture's orientation code and the page's rotation into one letter index, then builds
 * the label from it, the object number and the suffix for the data's form.
 */
#include "convert/pdf/pdf_image_label.h"

#include "convert/pdf/pdf_tables.h"

#include <array>
#include <cstdio>

namespace convert::pdf {
namespace {

// Orientation code -> mirror flag and clockwise quarter turns.
constexpr std::array<int, 8> kMirror{0, 1, 1, 0, 1, 0, 0, 1};
constexpr std::array<int, 8> kTurns{0, 2, 0, 2, 1, 3, 1, 3};

const char* suffixOf(int filterCode) {
    switch (filterCode) {
        case kPdfFilterCcitt: return "TIF";
        case kPdfFilterDct: case kPdfFilterFlateDct: return "JPG";
        case kPdfFilterJpx: return "JPX";
        case kPdfFilterJbig2: return "JBIG2";
        case kPdfFilterLzwDone: return "LZW";
        default: return "";
    }
}

}  // namespace

std::string PdfImageLabel(int objNum, int orient, int rotation, int longForm, int filterCode) {
    const bool known = orient >= 0 && orient < 8;
    const int mirror = known ? kMirror[static_cast<std::size_t>(orient)] : 0;
    int turns = known ? kTurns[static_cast<std::size_t>(orient)] : 0;
    // The page's rotation, a little short of a quarter counting as one.
    if (rotation > 0 && rotation < 390) turns += (rotation + 10) / 90;
    else if (rotation < 0 && rotation > -390) turns += (rotation - 10) / 90 + 4;
    // The table gives at most 3 turns and the rotation at most 4, so one subtraction is enough to
    // return to 0..3.
    if (turns > 3) turns -= 4;
    // Code 4 on a page rotated by 90 has 1 + 1 = 2 turns and a mirror: 2 + 4 = 6, letter "g".
    // Index 0 is upright and prints no letter.
    const int letter = turns + 4 * mirror;
    char label[48];
    if (letter == 0) std::snprintf(label, sizeof label, longForm == 1 ? "[Image%d]" : "[Im%d]", objNum);
    else std::snprintf(label, sizeof label, "[Im%c%d]", 'a' + letter, objNum);
    return label + std::string(suffixOf(filterCode));
}

}  // namespace convert::pdf

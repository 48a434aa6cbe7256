#pragma once
// Twips (1/1440 inch), the unit of rich-text sizes, and the ranges a real
// document keeps to. Sizes that come from outside (RTF parameters, format
// records) are clamped to these before anything adds, negates or scales
// them: an indent or line spacing near 2^31 twips is no document, and the
// text layout then runs for minutes.

#include <algorithm>

namespace platform::twips {

// 22 inches: indents, spacing, line spacing, tab stops, cell edges and
// picture sizes.
constexpr int kMaxLength = 31680;
// 1638 points: font heights and baseline offsets.
constexpr int kMaxFontHeight = 32760;
// Picture scales, in percent.
constexpr int kMinScale = 1;
constexpr int kMaxScale = 1000;

// A signed length (an indent, a tab stop, a line spacing whose sign is its
// rule) in -kMaxLength..kMaxLength.
constexpr int clampLength(long long v) { return static_cast<int>(std::clamp<long long>(v, -kMaxLength, kMaxLength)); }
// A size that is never negative (spacing, picture size) in 0..kMaxLength.
constexpr int clampExtent(long long v) { return static_cast<int>(std::clamp<long long>(v, 0, kMaxLength)); }
constexpr int clampFontHeight(long long v) { return static_cast<int>(std::clamp<long long>(v, 0, kMaxFontHeight)); }
constexpr int clampFontOffset(long long v) {
    return static_cast<int>(std::clamp<long long>(v, -kMaxFontHeight, kMaxFontHeight));
}
constexpr int clampScale(long long percent) {
    return static_cast<int>(std::clamp<long long>(percent, kMinScale, kMaxScale));
}

}  // namespace platform::twips

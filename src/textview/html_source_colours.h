#pragma once
// The colours of an HTML source shown as text: comments orange, markup
// declarations red, image tags magenta; other tags stay as they are. The
// ranges are in control positions of the text as put into the control (a
// double-byte character and a line end, CR LF or one byte, are one
// position each). A "<" or ">" that is a trail byte is no markup.

#include "platform/win_types.h"

#include <string_view>
#include <vector>

namespace textview {

inline constexpr COLORREF kHtmlCommentColour = 0x00A0FF;
inline constexpr COLORREF kHtmlDeclarationColour = 0x0000FF;
inline constexpr COLORREF kHtmlImageColour = 0xFF00FF;

struct ColouredRange {
    long from = 0;  // first position
    long to = 0;    // one past the last
    COLORREF colour = 0;
};

// The ranges from each "<" to its end (inclusive); the scan stops at the
// first markup whose end is missing.
std::vector<ColouredRange> htmlSourceRanges(std::string_view text);

}  // namespace textview

#pragma once
// The number readers of content streams: a decimal number as a scaled
// integer (x 100, or x 10000 in the fine mode), and the numbers standing
// before an operator. They read a buffer handed to them with its length
// (a content stream's decoded bytes, not in_buf) and never outside it.

#include <string_view>

namespace convert::pdf {

inline constexpr int kPdfOperandCount = 10;

// The number at buf[pos] times 100 (times 10000 when `fine`): an optional
// "-", digits, an optional "." and decimals; two decimals are kept (four
// when fine), the next one rounds. pos ends on the byte that stopped the
// number. 12.5 is 1250, "12." 1200, -.5 -50, 12.255 1226.
int PdfParseScaledNumber(std::string_view buf, int& pos, bool fine);

// The numbers before the operator whose preceding byte is at `pos`, into
// out[0..9] (the rest 0): backwards over digits, signs, points and
// blanks to the first other byte (past the digits that end a name such
// as /F1), then forwards up to ten numbers, the first two fine when
// `fine`.
void PdfReadOperands(std::string_view buf, int pos, int out[kPdfOperandCount], bool fine);

}  // namespace convert::pdf

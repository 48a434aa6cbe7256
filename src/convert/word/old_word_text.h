#pragma once
// The older Word forms without a container, read byte by byte from the
// file's start in in_buf and written straight into the sink:
// - Word for Windows 1 and 2 (94 A6 2E): the text from offset 0x180 to the
//   end the 24-bit field at 0x1C gives (0: the file's end); a table row's
//   end (0D 07 twice) becomes a line break, a cell end (0D 07) a TAB;
// - Word for DOS (FE 37 00): the text from offset 0x201, paragraph ends
//   as line breaks, cell ends as TABs, line marks as "~", Western letters
//   folded to ASCII.
// Both end at the pair 00 00 or 1E 78.

#include "convert/conversion.h"

namespace convert::word {

void convertWinWord2(Conversion& c);
void convertDosWord(Conversion& c);

}  // namespace convert::word

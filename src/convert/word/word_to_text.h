#pragma once
// Word documents of the binary generation as text: the converter of the
// Word kinds (".doc", and a rich-text name whose content is a Word file).
// The road is chosen by the first bytes:
// - the older forms without a container (94 A6 2E, FE 37 00) at the
//   file's start (old_word_text.h);
// - a compound file's main stream at in_buf offset 512: EC A5 the Word 97
//   road (word97_text.h), and a stream that begins as rich text ("{\r")
//   shown by the rich-text pass after "##word format##".
// Any other main stream gives no text.

#include "convert/conversion.h"

namespace convert::word {

void convertWord(Conversion& c);

}  // namespace convert::word

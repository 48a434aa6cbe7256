#pragma once
// A sheet's name as the sheet headings show it. Names are 32 bytes, ended
// by a zero unless they fill them all; one whose first and fourth bytes
// are both 0xE0 or above is UTF-8 (as the newer workbooks store it) and
// its leading multi-byte characters become Shift-JIS; the rest is copied
// byte by byte.

#include "convert/sheet/cell_store.h"

#include <string>

namespace convert::sheet {

struct ShownName {
    std::string text;   // Shift-JIS
    int bytesRead = 0;  // name bytes taken, the ending zero included
};

ShownName shownSheetName(const std::array<char, kSheetNameBytes>& name);

}  // namespace convert::sheet

#pragma once
// The comma-separated file as the table view reads it: each byte keeps its
// place, a comma outside double quotes becomes the cell separator 0x06, a
// line break inside quotes becomes ":", a TAB "~", and a Shift-JIS lead
// byte that no trail byte follows a blank. A quoted cell that runs past 90
// commas is closed with a line break, so that one stray quote cannot make
// the rest of the file one cell.

#include <cstddef>

namespace convert {

void markCsvCells(char* text, std::size_t size);

}  // namespace convert

#pragma once
// A picture as one block of memory, the way the clipboard and the
// rich-edit control carry a device-independent bitmap: the 40-byte header,
// its colour table, then the bottom-up rows.

#include "platform/bitmap_types.h"

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace textview {

// The block of a header (its colour table taken from `info`) and rows.
std::string packDib(const BitmapInfo& info, std::span<const unsigned char> rows);
// The header, colour table and rows of a block; false (nothing taken) when
// its header is not the 40-byte one, its size is empty, its rows are
// run-length coded, or its table or rows do not fit the block.
bool unpackDib(std::string_view dib, BitmapInfo& info, std::vector<unsigned char>& rows);

}  // namespace textview

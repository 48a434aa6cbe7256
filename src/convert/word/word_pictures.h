#pragma once
// The pictures of a Word 97 document, registered in the order of their
// data so that the text's picture anchors take them in turn. An inline
// picture's data is a picture header of 0x44 bytes with the shape mapping
// mode 0x64, a shape container record, then the picture's store entry
// with the picture record itself: its bytes after the record's header,
// identifiers and tag are the JPEG or PNG file that the picture step
// writes out. Sizes and offsets are the file's and are checked against
// the data.

#include "convert/sheet/cell_store.h"

#include <cstddef>
#include <string_view>

namespace convert::word {

inline constexpr int kJpegPictureType = 0x52;
inline constexpr int kPngPictureType = 0x62;

// Registers the pictures whose headers lie in [from, to) of the data;
// returns how many are registered (at most the registry's 400).
int registerPictures(std::string_view in, std::size_t from, std::size_t to, PictureRegistry& pictures);

// Registers after the first `count` the pictures a document keeps as bare
// picture records in [from, to) (the floating pictures that drawing
// anchors show, stored after the text); returns the new count.
int registerStoredPictures(std::string_view in, std::size_t from, std::size_t to, PictureRegistry& pictures, int count);

}  // namespace convert::word

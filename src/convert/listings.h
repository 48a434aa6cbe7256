#pragma once
// What a ZIP or LZH archive, a picture or a program shows as text: a table
// of the archive's entries (sizes, ratio, date, name) read from their
// headers, nothing extracted, or a one-line title ("JPEG File"). The text
// replaces all before it and ends the conversion.
//
// A damaged archive ends its table at the first entry whose sizes are
// negative or whose data would reach past the end of the file; the totals
// line is written all the same. Every read is bounded by the window it
// was read into and the text by the output limit.

#include "convert/conversion.h"
#include "platform/file.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace convert {

enum class ListingKind { Zip, Lzh, Title };

struct Listing {
    ListingKind kind = ListingKind::Title;
    std::int64_t zipStart = 0;  // 4 behind the spanned-archive mark "PK00PK"
    std::string title;
};

Listing zipListing(bool spanned);
// The title of a JPEG, BMP, TIFF or GIF whose first bytes and name agree
// ("jpg", "bmp", "tif", "gif" in any case).
std::optional<Listing> pictureTitleOf(std::string_view head, std::string_view name);
// The title of a name ending in "exe", "com", "bin" or "dll" (any case).
std::optional<Listing> programTitleOf(std::string_view name);

// Writes the listing from the start of the conversion buffer. The archive
// tables read `file` in windows into c.in_buf, whose bytes from the file's
// start are the first window; read_size is the file's length.
void writeListing(Conversion& c, platform::File& file, const Listing& listing);

}  // namespace convert

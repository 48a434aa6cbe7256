#pragma once
// Windows metafiles: the placeable header's box and resolution, and the
// playback of the records onto a drawing surface through the metafile
// player (metafile_player.h).
//
// Format notes: after the optional 22-byte placeable header comes an
// 18-byte header (its object count at byte 10), then records of a 32-bit
// size in 16-bit words (header included), a 16-bit function number and
// 16-bit parameters, point coordinates usually y before x. The picture's
// window (SetWindowOrg/SetWindowExt, else the placeable box) is stretched
// over the whole surface, as a player into an anisotropic page does; the
// file's own map mode and viewport records are left aside for that reason.
// Objects take the lowest free slot of the table when made.
//
// Playback stops at the end record, at a record of a size below 3 words or
// one that runs past the data, at an object table that is full, and at a
// bitmap whose pixels run past its record; what was drawn stays.

#include "platform/drawing_surface.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace codecs::image {

struct PlaceableHeader {
    int left = 0, top = 0, right = 0, bottom = 0;  // the box, in metafile units
    std::uint32_t unitsPerInch = 0;                // with the reserved word after it, as one 32-bit value
};

inline constexpr std::size_t kPlaceableHeaderBytes = 22;

// The placeable header when the file starts with its key.
std::optional<PlaceableHeader> readPlaceableHeader(std::string_view file);

// Whether `records` start with a Windows metafile header: type 1 (in
// memory) or 2 (on disk), a header of 9 words. Without one nothing plays.
bool hasWmfHeader(std::string_view records);

// The first window extent the records set, for a picture without a box.
std::optional<platform::DrawPoint> wmfWindowExtent(std::string_view records);

// Plays `records` (the metafile from its 18-byte header on) onto a surface
// of width × height pixels; `box` is the window until the records set one.
void playWmf(std::string_view records, const RECT& box, platform::DrawingSurface& surface, int width, int height);

}  // namespace codecs::image

#pragma once
// Enhanced metafiles: the header's frame and reference device, and the
// playback of the records onto a drawing surface through the metafile
// player (metafile_player.h).
//
// Format notes: records of a 32-bit type and a 32-bit size in bytes
// (a multiple of 4, header included); the first is the header (type 1):
// bounds in device units at 8, the frame in hundredths of a millimetre at
// 24, the " EMF" signature at 40, the object count at 56, the reference
// device's size in pixels at 72 and in millimetres at 80. The frame is
// stretched over the whole surface. Points are 32-bit, or 16-bit in the
// "16" forms of the poly records. Objects are made at the index a record
// names; indexes with the high bit set are stock objects. Comments (and
// the EMF+ records inside them) and records not listed here are skipped.
//
// Playback stops at the end record, at a record of a size below 8 bytes
// or one that runs past the file, and at a bitmap whose pixels run past
// its record; what was drawn stays.

#include "platform/drawing_surface.h"

#include <optional>
#include <string_view>

namespace codecs::image {

struct EmfHeader {
    RECT bounds{};
    RECT frame{};             // hundredths of a millimetre
    SIZE devicePixels{};      // the reference device
    SIZE deviceMillimetres{};
};

std::optional<EmfHeader> readEmfHeader(std::string_view file);

void playEmf(std::string_view file, platform::DrawingSurface& surface, int width, int height);

}  // namespace codecs::image

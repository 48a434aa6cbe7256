#pragma once
// The information text of a medium (the kinds 51 to 58) that the text
// pane shows while the player plays it: a kind line with the player's key
// help, then by kind the wave header's format and playing time, an MP3
// file's ID3 tag texts, a Windows Media file's ASF header texts, or a MIDI
// file's text events. It reads the file image in in_buf up to the read
// limit; for an MP3 file it also reads the file's last 2,000 bytes itself.
// The text is written at out_pos byte for byte: tag and event texts are
// data, never formats.

#include "convert/conversion.h"

namespace convert::media_info {

void convertMediaInfo(Conversion& c);

}  // namespace convert::media_info

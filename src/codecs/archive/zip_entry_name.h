#pragma once
// The path parts of an archive entry's name. Entry names are outside
// input: whatever writes an entry to disk takes its path from here, so
// that nothing lands outside the target folder.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace codecs::archive {

// The folder parts and the last part of a CP932 entry name, split at "/"
// and "\" (at character starts: a trail byte 0x5C is part of its
// character); empty and "." parts are dropped. Nothing when the name is
// refused: an absolute name (a leading separator or a drive), a ".."
// part, a byte that no Windows file name holds (controls and < > : " | ? *),
// a byte sequence CP932 cannot decode, or no part at all.
std::optional<std::vector<std::string>> entryNameParts(std::string_view name);

}  // namespace codecs::archive

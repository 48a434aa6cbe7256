#pragma once
// The picture names of a part's relationships: for each relationship
// whose target starts with `target` (a media folder, and for some parts
// the type before it), the file name after it, by relationship number
// (rId1 at 1).

#include <span>
#include <string>
#include <string_view>

namespace convert::ooxml {

// Reads the relationships of `rels`; `scanText` is the same text as the
// token scanner reads it (with the part's slack after it). Numbers from
// names.size() on are left out; a name stops at '"', '/' or '>' and after
// 254 bytes.
void readMediaNames(std::string_view rels, std::string_view scanText, std::string_view target,
                    std::span<std::string> names);

}  // namespace convert::ooxml

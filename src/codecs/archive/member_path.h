#pragma once
// Where an archive member is written: below the extraction folder, by the
// parts entryNameParts (zip_entry_name.h) made of its name, each in the
// platform's shown form so that the platform takes it back to the host
// name. The folders on the way are created; one that already exists as a
// symbolic link is refused, since the link could lead a write anywhere.
// The member's own last part may be a link: files are written through a
// temporary renamed over it, which replaces the link, not its target.

#include <optional>
#include <string>
#include <vector>

namespace codecs::archive {

// The system path of `parts` below `folder`, the first `folderCount`
// parts made as folders; nothing when one of them is a link. Throws
// ZipError kErrOutput when a folder cannot be made.
std::optional<std::string> memberPath(const std::string& folder, const std::vector<std::string>& parts,
                                      std::size_t folderCount);

// Makes the folder unless it is there; kErrOutput when it cannot be made.
void ensureFolder(const std::string& path);

}  // namespace codecs::archive

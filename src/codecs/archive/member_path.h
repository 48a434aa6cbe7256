#pragma once
// Where archive members are written: below the extraction folder, by the
// parts entryNameParts (zip_entry_name.h) made of each name. The folder is
// held open for the whole extraction (platform/extraction_folder.h), the
// folders on the way are made and entered by name, and one that already
// exists as a symbolic link is refused, since the link could lead a write
// anywhere. The member's own last part may be a link: files are written
// through a temporary renamed over it, which replaces the link, not its
// target. The system paths reported are made of the parts' shown forms,
// so that the platform takes them back to the host names.

#include "platform/extraction_folder.h"
#include "platform/shown_name.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace codecs::archive {

class MemberFolder {
public:
    // Opens the extraction folder (a system path), made when missing below
    // an existing parent; throws ZipError kErrOutput when it cannot be had.
    explicit MemberFolder(const std::string& folder);

    // The system path of `parts` below the folder, the first `folderCount`
    // parts made as folders and entered; nothing when one of them is a
    // link. Throws ZipError kErrOutput when a folder cannot be made.
    std::optional<std::string> enter(const std::vector<std::string>& parts, std::size_t folderCount);
    // Whether the folder entered last holds `name` (as anything, a link too).
    bool holds(const std::string& name) const { return m_folder.holds(name); }

    using Sink = std::function<void(std::string_view piece)>;
    struct FileFinish {
        unsigned mode = 0644;
        std::int64_t time = 0;  // the modification time, seconds since 1970; 0 none
        bool flush = false;     // flushed to disk before it takes its name
    };
    // Writes the file `name` in the folder entered last: `decode` hands
    // its bytes to the sink, and the file takes its name only when decode
    // returns; a throw out of it leaves the name as it was. A failed write
    // throws ZipError kErrOutput with the system's code.
    void writeFile(const std::string& name, const FileFinish& finish, const std::function<void(const Sink&)>& decode);

private:
    platform::ExtractionFolder m_folder;
    std::string m_path;
    platform::ShownNamer m_shown;
};

}  // namespace codecs::archive

#include "codecs/archive/member_path.h"

#include "codecs/archive/zip_error.h"
#include "platform/file_ops.h"
#include "platform/shown_name.h"

namespace codecs::archive {

void ensureFolder(const std::string& path) {
    if (platform::createFolder(path) != 0 && !platform::isFolder(path)) throw ZipError{kErrOutput};
}

std::optional<std::string> memberPath(const std::string& folder, const std::vector<std::string>& parts,
                                      std::size_t folderCount) {
    std::string path = folder;
    for (std::size_t i = 0; i < parts.size(); ++i) {
        path += '\\' + platform::shownName(parts[i]);
        if (i >= folderCount) continue;
        if (platform::isLink(path)) return std::nullopt;
        ensureFolder(path);
    }
    return path;
}

}  // namespace codecs::archive

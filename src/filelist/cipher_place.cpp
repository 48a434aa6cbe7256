/*
 * Does the list cipher's work on local files by handing each step straight to the platform's file
 * calls.
 */
#include "filelist/cipher_place.h"

#include "platform/file.h"
#include "platform/file_ops.h"

namespace filelist {

int LocalCipherPlace::Store(const std::string& local, const std::string& path) {
    return platform::copyFile(local, path, true);
}

bool LocalCipherPlace::ReadBack(const std::string& path, std::string& bytes) {
    return platform::readWholeFile(path, bytes) == 0;
}

int LocalCipherPlace::Remove(const std::string& path) {
    // Cleared first, as a read-only attribute could make the delete fail.
    platform::setFileAttributes(path, 0);
    return platform::deleteFile(path);
}

void LocalCipherPlace::Stamp(const std::string& made, std::int64_t modified, unsigned attributes) {
    platform::setModificationTime(made, modified);
    // Set last, as a read-only attribute could block the time change.
    platform::setFileAttributes(made, attributes);
}

}  // namespace filelist

/*
 * Translates errno values into the Windows codes by a plain switch without state; the caller must
 * pass errno before another call can change it.
 */
#include "platform/error_codes.h"

#include <cerrno>

namespace platform {

int errorFromErrno(int err, bool forFolder) {
    switch (err) {
    case 0: return kOk;
    case ENOENT: return forFolder ? kErrorPathNotFound : kErrorFileNotFound;
    case ENOTDIR: return kErrorPathNotFound;
    case EACCES:
    case EPERM:
    case EISDIR: return kErrorAccessDenied;
    case EROFS: return kErrorWriteProtect;
    case EEXIST: return kErrorAlreadyExists;
    case ENOTEMPTY: return kErrorDirNotEmpty;
    case ENOSPC:
    case EDQUOT: return kErrorDiskFull;
    case EXDEV: return kErrorNotSameDevice;
    case EMFILE:
    case ENFILE: return kErrorTooManyOpenFiles;
    case ENOMEM: return kErrorNotEnoughMemory;
    case ENAMETOOLONG: return kErrorFilenameTooLong;
    case EBUSY:
    case ETXTBSY: return kErrorSharingViolation;
    case EINVAL: return kErrorInvalidParameter;
    case ENOTSUP: return kErrorNotSupported;
    case ELOOP: return kErrorCantResolveFilename;
    // An errno without a case of its own still gives a failure, 5, so an unfamiliar error cannot
    // pass for success. EIO, for example, ends here.
    default: return kErrorAccessDenied;
    }
}

}  // namespace platform

#pragma once
// Windows error codes as the system tests them, and the mapping from the
// host's errno values.

namespace platform {

enum ErrorCode : int {
    kOk = 0,
    kErrorFileNotFound = 2,       // ERROR_FILE_NOT_FOUND
    kErrorPathNotFound = 3,       // ERROR_PATH_NOT_FOUND
    kErrorTooManyOpenFiles = 4,   // ERROR_TOO_MANY_OPEN_FILES
    kErrorAccessDenied = 5,       // ERROR_ACCESS_DENIED
    kErrorNotEnoughMemory = 8,    // ERROR_NOT_ENOUGH_MEMORY
    kErrorInvalidDrive = 15,      // ERROR_INVALID_DRIVE
    kErrorNotSameDevice = 17,     // ERROR_NOT_SAME_DEVICE
    kErrorNoMoreFiles = 18,       // ERROR_NO_MORE_FILES
    kErrorWriteProtect = 19,      // ERROR_WRITE_PROTECT
    kErrorNotReady = 21,          // ERROR_NOT_READY
    kErrorReadFault = 30,         // ERROR_READ_FAULT
    kErrorSharingViolation = 32,  // ERROR_SHARING_VIOLATION
    kErrorNotSupported = 50,      // ERROR_NOT_SUPPORTED
    kErrorFileExists = 80,        // ERROR_FILE_EXISTS
    kErrorInvalidParameter = 87,  // ERROR_INVALID_PARAMETER
    kErrorDiskFull = 112,         // ERROR_DISK_FULL
    kErrorInvalidName = 123,      // ERROR_INVALID_NAME
    kErrorDirNotEmpty = 145,      // ERROR_DIR_NOT_EMPTY
    kErrorAlreadyExists = 183,    // ERROR_ALREADY_EXISTS
    kErrorFilenameTooLong = 206,  // ERROR_FILENAME_EXCED_RANGE
    kErrorOperationAborted = 995,   // ERROR_OPERATION_ABORTED
    kErrorRequestAborted = 1235,  // ERROR_REQUEST_ABORTED
    kErrorPrivilegeNotHeld = 1314,  // ERROR_PRIVILEGE_NOT_HELD
    kErrorCantResolveFilename = 1921,  // ERROR_CANT_RESOLVE_FILENAME: a loop of links
    // The network walk's results.
    kErrorBadNetPath = 53,        // ERROR_BAD_NETPATH: no such host, or it does not answer
    kErrorBadNetName = 67,        // ERROR_BAD_NET_NAME: no such share
    kErrorMoreData = 234,         // ERROR_MORE_DATA: the buffer takes no record
    kErrorNoMoreItems = 259,      // ERROR_NO_MORE_ITEMS
    kErrorNotContainer = 1207,    // ERROR_NOT_CONTAINER
    kErrorNoNetwork = 1222,       // ERROR_NO_NETWORK
    kErrorLogonFailure = 1326,    // ERROR_LOGON_FAILURE
    kErrorNotConnected = 2250,    // ERROR_NOT_CONNECTED
};

// The Windows code for a host errno value; `forFolder` picks 3 over 2 for
// a missing path element, as Windows reports a missing folder.
int errorFromErrno(int err, bool forFolder = false);

}  // namespace platform

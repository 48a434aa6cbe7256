#include "platform/file.h"

#include "platform/error_codes.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace platform {

int readWholeHostFile(const std::string& hostPath, std::string& out) {
    out.clear();
    int fd = open(hostPath.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errorFromErrno(errno);
    char buf[65536];
    for (;;) {
        ssize_t n = read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            int err = errorFromErrno(errno);
            close(fd);
            return err;
        }
        if (n == 0) break;
        out.append(buf, static_cast<std::size_t>(n));
    }
    close(fd);
    return kOk;
}

}  // namespace platform

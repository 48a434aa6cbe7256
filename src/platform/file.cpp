#include "platform/file.h"

#include "platform/error_codes.h"
#include "platform/host_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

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

int writeFileAtomic(std::string_view systemPath, std::string_view data, unsigned mode) {
    HostPath target = toHostPath(systemPath);
    if (!target) return target.error;
    std::string tmp = target.path + ".tmp-XXXXXX";
    int fd = mkstemp(tmp.data());
    if (fd < 0) return errorFromErrno(errno, true);
    int err = kOk;
    std::size_t done = 0;
    while (err == kOk && done < data.size()) {
        ssize_t n = write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) err = errorFromErrno(errno);
        else done += static_cast<std::size_t>(n);
    }
    if (err == kOk && fchmod(fd, mode) != 0) err = errorFromErrno(errno);
    if (err == kOk && fsync(fd) != 0) err = errorFromErrno(errno);
    if (close(fd) != 0 && err == kOk) err = errorFromErrno(errno);
    if (err == kOk && rename(tmp.c_str(), target.path.c_str()) != 0) err = errorFromErrno(errno);
    if (err != kOk) unlink(tmp.c_str());
    return err;
}

}  // namespace platform

#pragma once
// Writes of more than `bytes` fail (EFBIG) while it lives, as on a disk
// that is full; the signal such a write raises is ignored meanwhile.

#include <sys/resource.h>

#include <csignal>

namespace test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_kept);
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = m_kept;
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_kept);
        std::signal(SIGXFSZ, m_signal);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit m_kept{};
    void (*m_signal)(int) = nullptr;
};

}  // namespace test

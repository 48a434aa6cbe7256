/*
 * Copies a regular file into a newly created one, normally on a worker thread. The constructor
 * opens both ends on the caller's thread and leaves either an error or a Running record, which
 * owns the descriptors, the target's path and the result. wait() joins the worker before it reads
 * that result, and the destructor and move assignment go through it too.
 */
#include "platform/background_copy.h"

#include "platform/error_codes.h"
#include "platform/file_ops.h"
#include "platform/host_path.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <thread>

namespace platform {

struct BackgroundCopy::Running {
    int in = -1;
    int out = -1;
    std::string to;
    int result = 0;
    std::thread worker;

    void copy(std::uint64_t total) {
        result = copyHostBytes(in, out, total);
        // A write error may show only at close, so its result counts, but it does not replace an
        // earlier error.
        if (::close(out) != 0 && result == kOk) result = errorFromErrno(errno);
        ::close(in);
        if (result != kOk) unlink(to.c_str());
    }
};

BackgroundCopy::BackgroundCopy(std::string_view from, std::string_view to) {
    const HostPath source = toHostPath(from);
    const HostPath target = toHostPath(to);
    if (!source || !target) {
        m_error = !source ? source.error : target.error;
        return;
    }
    // O_NONBLOCK: opening a pipe must not wait for a writer; fstat then refuses it.
    const int in = ::open(source.path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    struct stat st {};
    if (in < 0 || fstat(in, &st) != 0 || !S_ISREG(st.st_mode)) {
        m_error = in < 0 ? errorFromErrno(errno) : kErrorAccessDenied;
        if (in >= 0) ::close(in);
        return;
    }
    // O_EXCL makes an existing target fail, so the unlink after a failed copy concerns a file
    // created here.
    const int out = ::open(target.path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (out < 0) {
        m_error = errno == EEXIST ? kErrorFileExists : errorFromErrno(errno);
        ::close(in);
        return;
    }
    m_running = std::make_unique<Running>();
    m_running->in = in;
    m_running->out = out;
    m_running->to = target.path;
    const auto total = static_cast<std::uint64_t>(st.st_size);
    if (st.st_nlink > 1) {
        m_running->copy(total);
        return;
    }
    // The thread keeps a plain pointer to Running; its heap address survives a move of the
    // BackgroundCopy.
    m_running->worker = std::thread([running = m_running.get(), total] { running->copy(total); });
}

BackgroundCopy::BackgroundCopy() = default;

BackgroundCopy::~BackgroundCopy() { wait(); }

BackgroundCopy::BackgroundCopy(BackgroundCopy&& other) noexcept = default;

BackgroundCopy& BackgroundCopy::operator=(BackgroundCopy&& other) noexcept {
    if (this != &other) {
        // Replacing a Running whose thread is still joinable would end the program through
        // std::terminate.
        wait();
        m_running = std::move(other.m_running);
        m_error = other.m_error;
    }
    return *this;
}

int BackgroundCopy::wait() {
    if (!m_running) return m_error;
    // Joins once; later calls return the same result.
    if (m_running->worker.joinable()) m_running->worker.join();
    return m_running->result;
}

}  // namespace platform

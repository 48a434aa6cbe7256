#pragma once
// A copy of a file into a new file, made on a thread of its own so that a
// save need not wait for the backup of the file it replaces. Both files
// are opened before the constructor returns: the copy holds the source's
// content of that moment even when its name is replaced meanwhile, since
// the open file stays readable. A source with other hard links is copied
// before the constructor returns, because the atomic writer writes such a
// file in place (file.h).

#include <memory>
#include <string_view>

namespace platform {

class BackgroundCopy {
public:
    BackgroundCopy();
    // Starts copying the file at system path `from` into the new file `to`.
    BackgroundCopy(std::string_view from, std::string_view to);
    // Waits for the copy.
    ~BackgroundCopy();
    BackgroundCopy(BackgroundCopy&& other) noexcept;
    BackgroundCopy& operator=(BackgroundCopy&& other) noexcept;

    // 0 once started, or why it could not start (80 when `to` exists).
    int error() const { return m_error; }
    // Waits for the copy; 0, or the Windows error code of the copy, whose
    // new file is then removed.
    int wait();

private:
    struct Running;
    std::unique_ptr<Running> m_running;
    int m_error = 0;
};

}  // namespace platform

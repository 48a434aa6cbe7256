#pragma once
// The copies of the program that run on one settings folder. A second copy
// (the help window, a schedule's edit) shares the first one's work folder,
// so only a copy that runs alone may empty it.
//
// Each copy holds a shared lock on byte 0 of the folder's lock file
// ".running" for as long as it runs (an open-file-description lock,
// file_lock.h), so a copy that dies in any way counts as gone at once and
// two copies in one process count as two. Byte 1 is the gate: joining
// and the work of whileAlone hold it, so no copy joins while another has
// found itself alone and is cleaning. The lock file stays; it is empty.

#include <functional>
#include <string>

namespace platform {

class RunningCopies {
public:
    // Joins the copies running on the host folder `settingsFolder`.
    explicit RunningCopies(const std::string& settingsFolder);
    // Leaves: the lock goes with the file's closing.
    ~RunningCopies();
    RunningCopies(const RunningCopies&) = delete;
    RunningCopies& operator=(const RunningCopies&) = delete;

    // Runs `work` when no other copy runs on the folder, holding the gate
    // meanwhile; whether it ran. Without a lock file (a folder that cannot
    // be written) nothing tells of other copies and the work runs.
    bool whileAlone(const std::function<void()>& work) const;

private:
    int m_fd = -1;
};

}  // namespace platform

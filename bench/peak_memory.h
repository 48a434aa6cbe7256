// The peak of resident memory of one benchmark case: the high-water mark
// moved down to now at the case's start, read at its end, as MB above the
// start. Linux only (/proc/self/clear_refs and /proc/self/status).
#pragma once

#include <malloc.h>

#include <fstream>
#include <string>

namespace bench {

// Resident memory in MB from /proc/self/status ("VmHWM:" the high-water
// mark, "VmRSS:" now).
inline double residentMB(const std::string& key) {
    std::ifstream status("/proc/self/status");
    std::string word;
    while (status >> word) {
        if (word == key) {
            double kb = 0;
            status >> kb;
            return kb / 1024.0;
        }
        std::getline(status, word);
    }
    return 0;
}

class PeakMemory {
public:
    // Gives freed heap back first, so a case's peak is its own.
    PeakMemory() {
        malloc_trim(0);
        std::ofstream("/proc/self/clear_refs") << "5";
        m_start = residentMB("VmRSS:");
    }
    double aboveStartMB() const { return residentMB("VmHWM:") - m_start; }

private:
    double m_start = 0;
};

}  // namespace bench

#pragma once
// What a list source for the inside of an archive needs of the archive
// codecs: the members of an archive as names, sizes and times. The codecs
// implement it; until one is attached to the list, the source answers with
// the system's message that the folder cannot be opened.

#include <cstdint>
#include <string>
#include <vector>

namespace filelist {

struct ArchiveMember {
    std::string name;   // the stored name (CP932), "/" or "\" separated
    bool isFolder = false;
    std::uint64_t size = 0;
    std::int64_t time = 0;  // seconds since 1970, 0 unknown
};

class ArchiveLister {
public:
    virtual ~ArchiveLister() = default;
    // The members of an archive (system path); false when it cannot be read.
    virtual bool listMembers(const std::string& archive, std::vector<ArchiveMember>& out) = 0;
};

}  // namespace filelist

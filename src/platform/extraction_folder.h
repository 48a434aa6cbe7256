#pragma once
// The folder an extraction writes its many files into, held open: the
// folders below it are made and entered by name relative to the one above
// (mkdirat, openat), and each file is written to a temporary in its folder
// and renamed over its name (renameat). So the folder's path is resolved
// once per extraction rather than once per file, and a folder on the way
// that is a symbolic link is never entered: each name is opened without
// following a link, and a folder once entered is held by its descriptor,
// so a link put in its place midway leads no later write elsewhere.
//
// Leftover temporaries of writers that are gone (stale_temporaries.h) are
// swept from each folder once, when the extraction first enters it.
//
// A file that takes a name nothing held is not flushed to disk: a crash
// loses only what the archive still holds. A file that replaces one that
// was there is flushed before its rename (unless the caller says it is a
// work file), so a crash leaves the old file or the whole new one.

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <sys/types.h>

namespace platform {

class ExtractionFolder {
public:
    // Opens the folder at the system path, made first when it is missing
    // below an existing parent.
    explicit ExtractionFolder(std::string_view systemPath);
    ~ExtractionFolder();
    ExtractionFolder(const ExtractionFolder&) = delete;
    ExtractionFolder& operator=(const ExtractionFolder&) = delete;

    // 0, or the Windows error code of why the folder cannot be had.
    int error() const { return m_error; }

    enum class Entered { ok, link, failed };
    // Enters the folder of the first `count` of `parts` (host names below
    // the extraction folder), making those that are missing: link when
    // one of them is a symbolic link (nothing is made below it), failed
    // when one cannot be made or is no folder.
    Entered enter(const std::vector<std::string>& parts, std::size_t count);
    // The descriptor of the folder entered last (the extraction folder
    // before any enter).
    int entered() const { return m_entered; }
    // Whether `name` is there in the folder entered last, as anything
    // (a link too, not followed).
    bool holds(const std::string& name) const;

private:
    void closeEntered();
    // Opens `name` in `at` as a folder, making it when missing; -1 with
    // `link` set when it is a link.
    int openFolder(int at, const std::string& name, bool& link);
    void sweepOnce(int fd);

    int m_root = -1;
    int m_entered = -1;
    int m_error = 0;
    std::vector<std::string> m_enteredParts;
    std::set<std::pair<dev_t, ino_t>> m_swept;
};

// One file of an extraction: written to a temporary in an entered folder
// and renamed over its name by commit(). Destroyed without a commit, it
// removes its temporary and the name keeps what it had. The folder's
// descriptor must stay open until then.
class ExtractedFile {
public:
    ExtractedFile(int folderFd, std::string name);
    ~ExtractedFile();
    ExtractedFile(const ExtractedFile&) = delete;
    ExtractedFile& operator=(const ExtractedFile&) = delete;

    // 0, or why the temporary could not be made.
    int error() const { return m_error; }
    // Appends all bytes; 0 or the Windows error code.
    [[nodiscard]] int write(std::string_view data);
    // Gives the file the permission bits `mode` and the modification time
    // `seconds` (none for 0), flushes it when `flush`, and renames it over
    // its name; 0 or the Windows error code.
    [[nodiscard]] int commit(unsigned mode, std::int64_t seconds, bool flush);

private:
    void remove();

    int m_folder;
    std::string m_name, m_temp;
    int m_fd = -1;
    int m_error = 0;
};

}  // namespace platform

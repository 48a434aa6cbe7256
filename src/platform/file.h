#pragma once
// Files over system paths: whole-file reads, the atomic whole-file write,
// and an open-file handle in the manner of the framework's file class.
// Every call gives 0 or the Windows error code (error_codes.h); reads and
// writes run until all bytes are moved, never stopping at a short count.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace platform {

// Reads the host file whole into `out`; 0 or the Windows error code.
int readWholeHostFile(const std::string& hostPath, std::string& out);
// The same for a system path.
int readWholeFile(std::string_view systemPath, std::string& out);

// Writes `data` as the whole file at the system path: a temporary file
// beside the target is written, flushed to disk and renamed over the
// target, so a crash or a full disk never leaves half a file. `mode` gives
// the permission bits of the written file (0600 for files holding secrets).
// 0 or the Windows error code; on failure the target is unchanged and the
// temporary file is gone. The temporary is a TempFile.
// The target is the file the name leads to: a symbolic link (or a chain of
// them) stays and its last file gets the content; a file with other hard
// links is written in place, so all its names show the new content (see
// TempFile::commit).
[[nodiscard]] int writeFileAtomic(std::string_view systemPath, std::string_view data, unsigned mode = 0644);

class TempFile;

// How a write treats a name that is a link. The user's own saves and copies
// write the file the name leads to (WriteThrough: links stay, hard links
// keep sharing the file); files unpacked from an archive replace the name
// itself (ReplaceName), so no link already in the target folder can lead
// their bytes outside it.
enum class LinkedTarget { WriteThrough, ReplaceName };

// The same atomic write for a file made in pieces: the bytes go to the
// temporary beside the target and reach the target only through commit().
// A writer destroyed without a successful commit leaves the target as it
// was and removes its temporary.
class AtomicFileWriter {
public:
    explicit AtomicFileWriter(std::string_view systemPath, LinkedTarget links = LinkedTarget::WriteThrough);
    ~AtomicFileWriter();
    AtomicFileWriter(const AtomicFileWriter&) = delete;
    AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

    // 0, or why the temporary could not be made (3 when the folder is
    // missing, 123 for a name that is no host name).
    int error() const { return m_error; }
    // Appends all bytes; 0 or the Windows error code.
    [[nodiscard]] int write(std::string_view data);
    // Writes over bytes already written, from `offset` on.
    [[nodiscard]] int writeAt(std::uint64_t offset, std::string_view data);
    // Gives the file the permission bits `mode`, flushes it to disk and
    // renames it over the target; 0 or the Windows error code. A work file
    // (one the program removes again) is renamed whole without the flush.
    enum class Flush { ToDisk, WorkFile };
    [[nodiscard]] int commit(unsigned mode = 0644, Flush flush = Flush::ToDisk);

private:
    std::unique_ptr<TempFile> m_temp;
    int m_error = 0;
};

// An open file. Closed by the destructor; movable, not copyable.
class File {
public:
    enum class Mode {
        Read,         // existing file, read only
        WriteCreate,  // created or emptied, write only
        ReadWrite,    // existing file, read and write
        Append,       // created when missing, writes go to the end
    };

    File() = default;
    File(std::string_view systemPath, Mode mode) { open(systemPath, mode); }
    ~File();
    File(File&& other) noexcept;
    File& operator=(File&& other) noexcept;
    File(const File&) = delete;
    File& operator=(const File&) = delete;

    // Opens (closing what was open); 0 or the Windows error code.
    int open(std::string_view systemPath, Mode mode);
    bool isOpen() const { return m_fd >= 0; }

    // Reads up to `count` bytes, fewer only at the end of the file; the
    // number read (0 also on failure, see error()).
    std::size_t read(void* buffer, std::size_t count);
    // Writes all bytes; 0 or the Windows error code (112 when the disk is full).
    int write(std::string_view data);
    // `whence` is SEEK_SET, SEEK_CUR or SEEK_END; the new position or -1.
    std::int64_t seek(std::int64_t offset, int whence);
    std::int64_t tell() const;
    // The file's size, or -1.
    std::int64_t size() const;
    // Closes; 0 or the error the close reported (a delayed write failure).
    int close();
    // The error of the last failed call, else 0.
    int error() const { return m_error; }

private:
    int m_fd = -1;
    int m_error = 0;
};

// Host forms shared by the file services.

// Writes all of `data` to a host descriptor; 0 or the Windows error code.
[[nodiscard]] int writeAll(int fd, std::string_view data);

// The folder part of a host path: "." for a bare name, "/" for an entry
// of the root.
std::string hostFolderOf(const std::string& hostPath);

// Follows the symbolic links a write to `hostPath` would go through and
// leaves there the name of the file it reaches (a link's relative target
// counts from the link's folder). That file need not exist: a write
// through a dangling link makes the file the link names. Links that end at
// a folder or a device leave the name itself, which the write replaces.
// 0, or 1921 for a chain that does not end (a loop, or more links than the
// kernel follows).
int resolveWriteTarget(std::string& hostPath);

// A temporary file beside a host target, named after the writing process
// (stale_temporaries.h) and held open from its creation until it is
// renamed or removed. Before making it, the folder is swept of the
// temporaries of writers that are gone (at most once a minute per folder).
// Removed by the destructor unless commit() moved it onto the target.
// The target is where the given name leads (resolveWriteTarget), and the
// temporary lies beside that file, so a link is never replaced by a file.
class TempFile {
public:
    explicit TempFile(const std::string& hostTarget, LinkedTarget links = LinkedTarget::WriteThrough);
    ~TempFile();
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    // 0, or why the temporary could not be made (3 when the folder is
    // missing, 1921 for a loop of links).
    int error() const { return m_error; }
    int fd() const { return m_fd; }
    // The file written: the given name, or where its links lead.
    const std::string& target() const { return m_target; }
    // Closes it and renames it onto the target: replacing an existing
    // target, or, with `replace` false, failing with 80 and leaving it.
    // An existing target with other hard links is not replaced but written
    // in place with the temporary's bytes, permission bits and times, so
    // its other names keep sharing it (replaceInPlace).
    int commit(bool replace);

private:
    int renameOntoTarget(bool replace);
    int replaceInPlace();
    void remove();

    std::string m_target, m_path;
    LinkedTarget m_links;
    int m_fd = -1;
    int m_error = 0;
};

}  // namespace platform

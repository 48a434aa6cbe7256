#pragma once
// The temporaries that writers make beside their targets (TempFile), and
// the removal of those whose writer is gone.
//
// A temporary is named ".~duopan-<pid>-XXXXXX" after the writing process,
// so a folder's listing shows it as hidden and a later writer can tell a
// dead writer's leftover: a writer holds its temporary open from its
// creation until it is renamed or removed. A writer killed mid-write
// (a copy onto an existing file, an archive being made or extracted)
// cannot remove its temporary, which may be as large as the file was.

#include <cstdint>
#include <string>

namespace platform {

// The mkostemp template of a temporary in the host folder.
std::string temporaryTemplate(const std::string& hostFolder);
// A temporary's name of the same form for writers that make it themselves
// (openat with O_EXCL): its six characters taken from `random`.
std::string temporaryName(std::uint64_t random);

// Removes from the host folder the temporaries whose writer is gone: no
// process has its id any more, or the process that has it now does not
// hold the temporary open (the id was given to another process). The
// temporaries of running writers, other users' files and names not of
// the temporary's exact form stay.
// Each folder is swept at most once a minute in a process, so a writer
// that makes thousands of files in one folder (a copy) does not list the
// folder once per file; a writer that dies meanwhile leaves its
// temporary until the next sweep.
void sweepStaleTemporaries(const std::string& hostFolder);
// The same for an open folder, at once: for a writer that enters each of
// its folders once and sweeps it then (an extraction, extraction_folder.h).
void sweepStaleTemporariesIn(int folderFd);

}  // namespace platform

#pragma once
// Whether an extraction writes a member's file: an archive may name one
// file twice, and then only its first entry is written and the later ones
// are reported as duplicates; a file that stood there before the
// extraction is replaced only when the caller's question says so. Without
// a question it is replaced, as the system's own work folders want.

#include <functional>
#include <set>
#include <string>
#include <vector>

namespace codecs::archive {

enum class ExistingFile { replace, keep, stop };
// Asked with the system path of a member's file that exists already.
using ExistingFileQuestion = std::function<ExistingFile(const std::string& systemPath)>;

// Thrown out of an extraction's loop when the question says stop; the
// public entry catches it and reports the stop in its result.
struct ExtractionStopped {};

class ExtractTargets {
public:
    explicit ExtractTargets(const ExistingFileQuestion& question) : m_question(question) {}
    // True when the member's file `systemPath` is to be written; false for
    // a duplicate (its `shownName` added to `duplicates`) or a file the
    // user keeps. `exists` says that the name holds something already (a
    // link too). Throws ExtractionStopped on stop.
    bool mayWrite(const std::string& systemPath, const std::string& shownName, bool exists,
                  std::vector<std::string>& duplicates);

private:
    const ExistingFileQuestion& m_question;
    std::set<std::string> m_seen;
};

}  // namespace codecs::archive

/*
 * Settles repeated paths before asking the caller, so one object never asks about the same path
 * twice.
 */
#include "codecs/archive/extract_target.h"

namespace codecs::archive {

bool ExtractTargets::mayWrite(const std::string& systemPath, const std::string& shownName, bool exists,
                              std::vector<std::string>& duplicates) {
    // Paths the user then keeps are recorded too, making their later entries duplicates.
    if (!m_seen.insert(systemPath).second) {
        duplicates.push_back(shownName);
        return false;
    }
    if (!m_question || !exists) return true;
    switch (m_question(systemPath)) {
    case ExistingFile::replace: return true;
    case ExistingFile::keep: return false;
    case ExistingFile::stop: break;
    }
    // Reached by stop, whose case only breaks.
    throw ExtractionStopped{};
}

}  // namespace codecs::archive

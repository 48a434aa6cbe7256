/*
 * Creates the folders and files of an extraction below one open folder and turns the platform's
 * failures into ZipError. For each member, enter() has to come before writeFile(), which takes
 * only a bare name and relies on the folder entered.
 */
#include "codecs/archive/member_path.h"

#include "codecs/archive/zip_error.h"

namespace codecs::archive {

MemberFolder::MemberFolder(const std::string& folder) : m_folder(folder), m_path(folder) {
    if (m_folder.error() != 0) throw ZipError{kErrOutput, m_folder.error()};
}

std::optional<std::string> MemberFolder::enter(const std::vector<std::string>& parts, std::size_t folderCount) {
    switch (m_folder.enter(parts, folderCount)) {
    case platform::ExtractionFolder::Entered::ok: break;
    case platform::ExtractionFolder::Entered::link: return std::nullopt;
    case platform::ExtractionFolder::Entered::failed: throw ZipError{kErrOutput};
    }
    std::string path = m_path;
    // The path covers all parts, including those after `folderCount` that were not entered.
    for (const std::string& part : parts) {
        path += '\\';
        m_shown.append(part, path);
    }
    return path;
}

void MemberFolder::writeFile(const std::string& name, const FileFinish& finish,
                             const std::function<void(const Sink&)>& decode) {
    platform::ExtractedFile file(m_folder.entered(), name);
    if (const int error = file.error()) throw ZipError{kErrOutput, error};
    decode([&](std::string_view piece) {
        // Throwing inside the sink unwinds `decode` as well, so a failed write stops the decoding
        // and commit() is not reached.
        if (const int error = file.write(piece)) throw ZipError{kErrOutput, error};
    });
    if (const int error = file.commit(finish.mode, finish.time, finish.flush)) throw ZipError{kErrOutput, error};
}

}  // namespace codecs::archive

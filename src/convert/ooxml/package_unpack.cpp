/*
 * Unpacks a package into the work folder and finds its parts there again. unpack() empties the
 * folder, checks the directory and the claimed sizes, extracts, and records what was written as
 * paths relative to the folder. findPart and hasFolder answer from that record and not from the
 * disk, so they are of use only after an unpack. The destructor removes the folder, which ends the
 * life of every path handed out.
 */
#include "convert/ooxml/package_unpack.h"

#include "codecs/archive/zip_directory.h"
#include "codecs/archive/zip_extract.h"
#include "convert/conversion.h"
#include "platform/file.h"
#include "platform/file_ops.h"
#include "platform/folder_tree.h"
#include "platform/sjis.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <new>

namespace convert::ooxml {

namespace {

// The memory message's site, as the document's own ZIP extraction gives it.
constexpr int kMemoryUnpack = 30;

// The folder path without its closing backslash, as the extraction and
// the tree delete take it.
std::string withoutClosingSeparator(const std::string& folder) { return folder.substr(0, folder.size() - 1); }

}  // namespace

// The folder path is built even from an empty `progDir`; the flag is what keeps empty() and
// unpack() from using it.
UnpackedPackage::UnpackedPackage(const std::string& progDir)
    : m_folder(progDir + "\\TMP\\XLSX\\"), m_progDirMissing(progDir.empty()) {}

UnpackedPackage::~UnpackedPackage() { empty(); }

// Without a program folder the work folder would be one at a drive's
// root, which is no folder of ours to empty.
void UnpackedPackage::empty() const {
    if (!m_progDirMissing) platform::deleteTree(withoutClosingSeparator(m_folder), platform::ReadOnlyFiles::Remove);
}

int UnpackedPackage::unpack(const std::string& packagePath, std::uint64_t maxBytes) {
    // Comes before the checks, so a package that cannot be opened leaves neither files nor
    // recorded names of the one before it.
    empty();
    m_written.clear();
    m_failure.clear();
    if (m_progDirMissing || !platform::File(packagePath, platform::File::Mode::Read).isOpen()) return kNotOpened;
    const codecs::archive::ZipDirectory directory = codecs::archive::readZipDirectoryFile(packagePath);
    if (!directory.error.empty()) return failWith(directory.error);
    if (codecs::archive::claimedSize(directory.members) > maxBytes)
        return failWith(fileTooLargeText(static_cast<int>(std::min<std::uint64_t>(maxBytes, INT32_MAX))));
    const std::string folder = withoutClosingSeparator(m_folder);
    // Creates the parent, "\TMP" below the program folder; the folder itself is left to the
    // extraction.
    platform::createFolder(folder.substr(0, folder.rfind('\\')));
    try {
        codecs::archive::ExtractOptions options;
        options.workFiles = true;  // the folder is emptied again after the conversion
        codecs::archive::ZipExtraction x = codecs::archive::extractZipFile(packagePath, folder, options);
        if (!x.error.empty()) return failWith(x.error);
        // Keeps the part of the path behind the work folder, such as "xl\workbook.xml"; the
        // folder's own path is passed over.
        for (std::string& path : x.written)
            if (path.size() > m_folder.size() && path.compare(0, m_folder.size(), m_folder) == 0)
                m_written.push_back(path.substr(m_folder.size()));
    } catch (const std::bad_alloc&) {
        return failWith(memoryText(kMemoryUnpack));
    }
    return 0;
}

int UnpackedPackage::failWith(std::string text) {
    m_failure = std::move(text);
    return kNotUnpacked;
}

// The slashes are turned only behind the folder's length, so the program folder's path stays as it
// was given.
std::string UnpackedPackage::partPath(std::string_view inner) const {
    std::string path = m_folder;
    path.append(inner);
    std::replace(path.begin() + static_cast<std::ptrdiff_t>(m_folder.size()), path.end(), '/', '\\');
    return path;
}

// The path returned has the spelling the part was written with, not that of `inner`.
std::string UnpackedPackage::findPart(std::string_view inner) const {
    const std::string wanted = partPath(inner).substr(m_folder.size());
    for (const std::string& name : m_written)
        if (platform::equalsIgnoringAsciiCase(name, wanted)) return m_folder + name;
    return {};
}

bool UnpackedPackage::hasFolder(std::string_view inner) const {
    // The closing backslash keeps "ppt\media" from matching a folder "ppt\media2".
    const std::string wanted = partPath(inner).substr(m_folder.size()) + '\\';
    return std::any_of(m_written.begin(), m_written.end(), [&](const std::string& name) {
        return name.size() > wanted.size() && platform::equalsIgnoringAsciiCase(std::string_view(name).substr(0, wanted.size()), wanted);
    });
}

// A package that could not be opened leaves failure() empty, so false then comes without a status
// text.
bool unpackForText(Conversion& c, UnpackedPackage& package, const std::string& path) {
    c.out.pos = 0;
    if (c.out.cap > 0) c.out.buf[0] = 0;
    if (package.unpack(path) == 0) return true;
    if (!package.failure().empty()) c.showStatus(package.failure());
    return false;
}

}  // namespace convert::ooxml

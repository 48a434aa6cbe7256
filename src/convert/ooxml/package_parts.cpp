/*
 * Decodes a ZIP package in memory and keeps its XML parts by name until a reader takes them.
 * open() reads the whole archive, checks the directory and the claimed sizes, then decodes entry
 * by entry into the part list. The lookups share one search that ignores case and takes either
 * slash, and load() moves a part's bytes out of the list. Callers go by open()'s result, since
 * parts decoded before a damaged entry stay listed.
 */
#include "convert/ooxml/package_parts.h"

#include "codecs/archive/zip_directory.h"
#include "codecs/archive/zip_entry_name.h"
#include "codecs/archive/zip_extract.h"
#include "convert/conversion.h"
#include "convert/ooxml/package_unpack.h"
#include "platform/file.h"
#include "platform/sjis.h"

#include <algorithm>
#include <climits>
#include <new>

namespace convert::ooxml {

namespace {

constexpr int kMemoryUnpack = 30;  // as the unpacking gives it

bool isReadPart(std::string_view name) {
    return platform::endsWithIgnoringAsciiCase(name, ".xml") || platform::endsWithIgnoringAsciiCase(name, ".rels") ||
           platform::endsWithIgnoringAsciiCase(name, ".vml");
}

// The entry's name inside the package with '/' between its parts, or
// empty when the name would lead outside a folder.
std::string partName(const codecs::archive::ZipMember& m) {
    const std::optional<std::vector<std::string>> parts = codecs::archive::entryNameParts(m.hostName);
    std::string name;
    if (!parts) return name;
    for (const std::string& part : *parts) name += (name.empty() ? "" : "/") + part;
    return name;
}

// A file that cannot be opened or measured gives an empty string, and the last resize cuts the
// buffer to the bytes really read.
std::string readWhole(const std::string& path) {
    platform::File file(path, platform::File::Mode::Read);
    const std::int64_t size = file.isOpen() ? file.size() : -1;
    if (size < 0) return {};
    std::string bytes(static_cast<std::size_t>(size), '\0');
    bytes.resize(file.read(bytes.data(), bytes.size()));
    return bytes;
}

}  // namespace

int PackageParts::open(const std::string& packagePath, std::uint64_t maxBytes) {
    m_parts.clear();
    m_failure.clear();
    // Tried apart from the reading below, because readWhole gives the same empty string for an
    // unopened file as for an empty one.
    if (!platform::File(packagePath, platform::File::Mode::Read).isOpen()) return UnpackedPackage::kNotOpened;
    try {
        const std::string archive = readWhole(packagePath);
        const codecs::archive::ZipDirectory directory = codecs::archive::readZipDirectory(archive);
        if (!directory.error.empty()) return failWith(directory.error);
        // Compared before anything is decoded, so an oversized claim costs no memory; the limit is
        // capped because the message takes an int.
        if (codecs::archive::claimedSize(directory.members) > maxBytes)
            return failWith(fileTooLargeText(static_cast<int>(std::min<std::uint64_t>(maxBytes, INT32_MAX))));
        for (const codecs::archive::ZipMember& m : directory.members) {
            std::string name = partName(m);
            if (name.empty() || m.isFolder) continue;
            // Decoded before the name's ending is looked at, so that damage in a picture stops the
            // package too.
            codecs::archive::ZipEntryBytes data = codecs::archive::zipEntryData(archive, m, kPartSlack);
            if (!data.error.empty()) return failWith(data.error);
            if (!isReadPart(name)) continue;
            // An oversized part loses its bytes but keeps its entry, so load() can tell it from a
            // part that is not there.
            const bool tooLarge = data.bytes.size() > kMaxPartBytes;
            if (tooLarge) data.bytes = {};
            // Only an exactly equal name is replaced. One that differs in case is added behind the
            // first, and find() returns the earlier of the two.
            if (Part* same = find(name); same && same->name == name) *same = {std::move(name), std::move(data.bytes), tooLarge};
            else m_parts.push_back({std::move(name), std::move(data.bytes), tooLarge});
        }
    } catch (const std::bad_alloc&) {
        // Gives the decoded parts back before the message text needs memory of its own.
        m_parts.clear();
        return failWith(memoryText(kMemoryUnpack));
    }
    return 0;
}

int PackageParts::failWith(std::string text) {
    m_failure = std::move(text);
    return UnpackedPackage::kNotUnpacked;
}

const PackageParts::Part* PackageParts::find(std::string_view inner) const {
    std::string wanted(inner);
    std::replace(wanted.begin(), wanted.end(), '\\', '/');
    for (const Part& part : m_parts)
        if (platform::equalsIgnoringAsciiCase(part.name, wanted)) return &part;
    return nullptr;
}

PackageParts::Part* PackageParts::find(std::string_view inner) {
    // The cast takes off only the const added for the call; this overload runs on a non-const
    // object.
    return const_cast<Part*>(static_cast<const PackageParts&>(*this).find(inner));
}

bool PackageParts::hasFolder(std::string_view inner) const {
    std::string wanted(inner);
    std::replace(wanted.begin(), wanted.end(), '\\', '/');
    // With the closing slash "xl/media" does not match "xl/media2/a.xml", and the size test asks
    // for something after the slash.
    wanted += '/';
    return std::any_of(m_parts.begin(), m_parts.end(), [&](const Part& part) {
        return part.name.size() > wanted.size() && platform::equalsIgnoringAsciiCase(std::string_view(part.name).substr(0, wanted.size()), wanted);
    });
}

// The entry stays in the list after its bytes are moved out, so has() still reports the part.
int PackageParts::load(std::string_view inner, XmlPart& part, codecs::text::TextSink& aux) {
    Part* found = find(inner);
    if (!found) return 0;
    if (found->tooLarge) return PartTooLarge(aux);
    return LoadXmlPartBytes(part, std::move(found->bytes));
}

}  // namespace convert::ooxml

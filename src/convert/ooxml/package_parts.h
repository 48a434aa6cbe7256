#pragma once
// A package whose XML parts are decoded into memory instead of being
// unpacked into the work folder: the workbook reader reads each part once,
// so writing the parts out and reading them back only cost time (a
// million-cell sheet is some 50 MB). The rules of the unpacking stay
// (package_unpack.h): every entry is decoded and checked (size, CRC-32)
// before any part is read, the first damaged one stops it with the archive
// codec's code, entries claiming more than 1 GiB together are refused, and
// an entry whose name would lead outside a folder (absolute, "..", bytes no
// file name holds) is never found. Parts are found by their paths inside
// the package whatever the case of their letters; of entries of one name
// the last counts, as it would have replaced the others on disk. Only the
// parts a reader loads (".xml", ".rels", ".vml") are kept; pictures and
// the like are checked and dropped.

#include "convert/ooxml/xml_part.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace convert::ooxml {

class PackageParts {
public:
    // Reads and decodes the package at the system path `packagePath`: 0;
    // UnpackedPackage::kNotOpened when it cannot be opened,
    // kNotUnpacked with failure() when it is damaged or claims too much.
    int open(const std::string& packagePath, std::uint64_t maxBytes);
    const std::string& failure() const { return m_failure; }

    // Whether the package holds the part `inner` ("xl/workbook.xml").
    bool has(std::string_view inner) const { return find(inner) != nullptr; }
    // Whether any part lies below the folder `inner`.
    bool hasFolder(std::string_view inner) const;
    // Loads the part `inner` as LoadXmlPartAnsi does, handing its bytes
    // over to `part` (a second load of it finds it empty): its length; 0
    // when the package has no such part; for a part over kMaxPartBytes
    // minus the length of the memory text (" 018") written at the start
    // of `aux`.
    int load(std::string_view inner, XmlPart& part, codecs::text::TextSink& aux);

private:
    struct Part {
        std::string name;  // inside the package, with '/' separators
        std::string bytes;
        bool tooLarge = false;
    };
    Part* find(std::string_view inner);
    const Part* find(std::string_view inner) const;
    int failWith(std::string text);

    std::vector<Part> m_parts;
    std::string m_failure;
};

}  // namespace convert::ooxml

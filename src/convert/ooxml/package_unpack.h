#pragma once
// The first steps of every Office Open XML converter: the package is
// unpacked into one fixed work folder, the program folder's
// "\TMP\XLSX\" (the same for all three package kinds), through the ZIP
// extraction the document uses for archives, so an entry whose name leads
// outside the folder is refused and nothing is written there. Parts are
// then found by their fixed paths inside the package (partPath) and by
// numbered names tried in turn; the package's content-type list is not
// read. The folder is emptied before the package is unpacked and again
// when the conversion is done, so no unpacked part stays behind.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace convert {
struct Conversion;
}

namespace convert::ooxml {

class UnpackedPackage {
public:
    // The work folder below `progDir` (a system path). Without a program
    // folder nothing is unpacked nor removed: unpack gives kNotOpened.
    explicit UnpackedPackage(const std::string& progDir);
    // Removes the folder with everything unpacked into it.
    ~UnpackedPackage();
    UnpackedPackage(const UnpackedPackage&) = delete;
    UnpackedPackage& operator=(const UnpackedPackage&) = delete;

    // Empties the folder and extracts the package file at the system path
    // `packagePath` into it. 0; kNotOpened when the package cannot be
    // opened; kNotUnpacked when its directory cannot be read, its entries
    // claim more than `maxBytes` together (nothing is extracted then), or
    // the extraction failed (what was extracted before the failure stays
    // until the folder is removed). Either failure ends the conversion;
    // the second leaves its status text in failure().
    int unpack(const std::string& packagePath, std::uint64_t maxBytes = kMaxUnpackedBytes);
    static constexpr std::uint64_t kMaxUnpackedBytes = std::uint64_t{1} << 30;
    // What stopped the last unpack, for the status bar as the document's
    // own ZIP extraction shows it: the codec's three-digit code, or the
    // size-over message for parts claiming too much; empty when it
    // unpacked or the package could not be opened.
    const std::string& failure() const { return m_failure; }
    static constexpr int kNotOpened = -1;
    static constexpr int kNotUnpacked = -2;

    // "\TMP\XLSX\" below the program folder, with its closing backslash.
    const std::string& folder() const { return m_folder; }
    // The system path of the part `inner` ("ppt/slides/slide1.xml" or
    // with backslashes) inside the package, whether it is there or not.
    std::string partPath(std::string_view inner) const;
    // The system path of the unpacked part `inner`, found whatever the case
    // of its letters (packages spell some names in lower case that readers
    // name with capitals); empty when the package had no such part.
    std::string findPart(std::string_view inner) const;
    // Whether the package unpacked any part below the folder `inner`.
    bool hasFolder(std::string_view inner) const;

private:
    void empty() const;
    int failWith(std::string text);

    std::string m_folder;
    std::vector<std::string> m_written;  // the parts unpacked, as paths inside the folder
    std::string m_failure;
    bool m_progDirMissing;
};

// The first step of the text converters of packages: the conversion's text
// is emptied and the package at `path` unpacked; false, with what stopped
// the unpacking on the status line, when it did not unpack.
bool unpackForText(Conversion& c, UnpackedPackage& package, const std::string& path);

}  // namespace convert::ooxml

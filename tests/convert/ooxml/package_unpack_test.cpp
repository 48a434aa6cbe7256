/*
 * Unpacks small zip packages written on the spot into the work folder TMP/XLSX under a temporary
 * program folder and checks what lands on disk. The unpacker is driven in its working order: it is
 * built with the program folder, unpack fills the work folder, parts are then looked up by their
 * names in the package, and its destructor removes the folder. A failed unpack is told by its
 * return value, with failure() giving the reason where there is one. Files are checked through
 * host paths, while the unpacker takes and returns system paths, so both forms of the same folder
 * are kept.
 */
#include "convert/ooxml/package_unpack.h"

#include "codecs/archive/zip_error.h"
#include "convert/conversion.h"
#include "platform/host_path.h"
#include "support/temp_dir.h"
#include "support/zip_oracle.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

using convert::ooxml::UnpackedPackage;
using Kind = test::OracleEntry::Kind;

class UnpackedPackageTest : public ::testing::Test {
protected:
    test::TempDir dir;
    // Members are initialized in the order they are declared, so dir has to stay above the two
    // paths made from it.
    std::string progDir = platform::toSystemPath(dir.path());
    std::string work = dir / "TMP/XLSX";

    // The file is p.pptx on every call, so a second package in the same test replaces the first,
    // and the path returned earlier then leads to the new one.
    std::string package(const std::vector<test::OracleEntry>& entries) {
        const std::string path = dir / "p.pptx";
        EXPECT_TRUE(test::writeOracleZip(path, entries));
        return platform::toSystemPath(path);
    }
};

TEST_F(UnpackedPackageTest, UnpacksIntoTheWorkFolderAndRemovesItAfterwards) {
    const std::string path = package({{Kind::deflated, "ppt/slides/slide1.xml", "<p:sld/>"},
                                      {Kind::stored, "ppt/slideLayouts/slideLayout1.xml", "<l/>"},
                                      {Kind::folder, "ppt/media/", ""}});
    test::writeHostFile(dir / "stale.txt", "");
    {
        // A part left over from an earlier run must be gone after unpacking, or a lookup could
        // find it as if it belonged to this package.
        std::filesystem::create_directories(work + "/old");
        test::writeHostFile(work + "/old/left.xml", "from before");
        UnpackedPackage unpacked(progDir);
        ASSERT_EQ(unpacked.unpack(path), 0);
        EXPECT_FALSE(test::hostFileExists(work + "/old/left.xml"));
        EXPECT_EQ(test::readHostFile(work + "/ppt/slides/slide1.xml"), "<p:sld/>");
        EXPECT_EQ(unpacked.partPath("ppt/slides/slide1.xml"), progDir + "\\TMP\\XLSX\\ppt\\slides\\slide1.xml");
        EXPECT_EQ(unpacked.findPart("ppt/slides/slide1.xml"), unpacked.partPath("ppt/slides/slide1.xml"));
        // The layout found whatever the case it is asked for in.
        EXPECT_EQ(unpacked.findPart("ppt\\SlideLayouts\\SlideLayout1.xml"), unpacked.partPath("ppt/slideLayouts/slideLayout1.xml"));
        EXPECT_EQ(unpacked.findPart("ppt/slides/slide2.xml"), "");
        EXPECT_TRUE(unpacked.hasFolder("ppt/SlideLayouts"));
        // The name has to match a whole folder: "ppt/slide" is only the beginning of "ppt/slides".
        EXPECT_FALSE(unpacked.hasFolder("ppt/slide"));
    }
    // The block above has ended and with it the unpacker, which takes its work folder along but
    // leaves the file beside TMP alone.
    EXPECT_FALSE(std::filesystem::exists(work));
    EXPECT_TRUE(test::hostFileExists(dir / "stale.txt"));
}

TEST_F(UnpackedPackageTest, EntriesLeadingOutsideTheFolderAreRefused) {
    const std::string path = package({{Kind::stored, "../../outside.xml", "x"},
                                      {Kind::stored, "/tmp/absolute.xml", "x"},
                                      {Kind::stored, "ppt/../../escaped.xml", "x"},
                                      {Kind::stored, "ppt/slides/slide1.xml", "<p:sld/>"}});
    UnpackedPackage unpacked(progDir);
    // Refused entries are passed over and not counted as a failure: the result is still 0, and the
    // good entry after them is unpacked.
    ASSERT_EQ(unpacked.unpack(path), 0);
    EXPECT_FALSE(test::hostFileExists(dir / "outside.xml"));
    EXPECT_FALSE(test::hostFileExists(dir / "TMP/outside.xml"));
    EXPECT_FALSE(test::hostFileExists(dir / "TMP/escaped.xml"));
    EXPECT_NE(unpacked.findPart("ppt/slides/slide1.xml"), "");
}

TEST_F(UnpackedPackageTest, AMissingOrDamagedPackageEndsTheConversion) {
    const std::string path = package({{Kind::stored, "ppt/slides/slide1.xml", "<p:sld/>"}});
    EXPECT_EQ(UnpackedPackage("").unpack(path), UnpackedPackage::kNotOpened) << "no program folder, no work folder";
    UnpackedPackage unpacked(progDir);
    EXPECT_EQ(unpacked.unpack(platform::toSystemPath(dir / "none.pptx")), UnpackedPackage::kNotOpened);
    // A package that cannot be opened leaves no reason text; the return value alone tells it apart
    // from one that was opened but not unpacked.
    EXPECT_EQ(unpacked.failure(), "");
    test::writeHostFile(dir / "bad.pptx", "PK\x03\x04 not really a zip");
    EXPECT_EQ(unpacked.unpack(platform::toSystemPath(dir / "bad.pptx")), UnpackedPackage::kNotUnpacked);
    EXPECT_EQ(unpacked.failure(), codecs::archive::kErrNoDirectory);
    EXPECT_EQ(unpacked.findPart("[Content_Types].xml"), "");
    // An entry whose data fails its check stops the extraction with its code.
    package({{Kind::stored, "ppt/slides/slide1.xml", "<p:sld>slide</p:sld>"}});
    std::string damaged = test::readHostFile(dir / "p.pptx");
    // The part is stored without compression, so its text can be found in the zip's bytes.
    // Changing the case of one letter breaks the checksum but leaves each size and offset valid.
    damaged[damaged.find("slide</p:sld>")] = 'S';
    test::writeHostFile(dir / "damaged.pptx", damaged);
    EXPECT_EQ(unpacked.unpack(platform::toSystemPath(dir / "damaged.pptx")), UnpackedPackage::kNotUnpacked);
    EXPECT_EQ(unpacked.failure(), codecs::archive::kErrCrc);
    // Parts that claim more than the bound together are not unpacked at all.
    const std::string large = package({{Kind::deflated, "a.xml", std::string(600, 'a')}, {Kind::deflated, "b.xml", std::string(600, 'b')}});
    // The bound is on the unpacked sizes added up: 600 + 600 is over 1000, though either part
    // alone would fit. It is checked before anything is written, so not even the first part
    // appears. A bound of exactly 1200 is enough.
    EXPECT_EQ(unpacked.unpack(large, 1000), UnpackedPackage::kNotUnpacked);
    EXPECT_EQ(unpacked.failure(), convert::fileTooLargeText(1000));
    EXPECT_FALSE(test::hostFileExists(work + "/a.xml"));
    EXPECT_EQ(unpacked.unpack(large, 1200), 0);
    EXPECT_TRUE(test::hostFileExists(work + "/b.xml"));
}

}  // namespace

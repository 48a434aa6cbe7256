// The picture writer of the PDF and Office roads: each kind of picture data
// lands in its work file in the form its reader takes, the loader is
// handed that file and its flag, and the document's kind follows.
#include "convert/embedded_picture.h"

#include "platform/file.h"
#include "platform/file_ops.h"
#include "platform/host_path.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The loader is replaced by one that only notes what it was given, so the tests check the work
// file and the call without decoding a picture.
class EmbeddedPicture : public ::testing::Test {
protected:
    void SetUp() override {
        c.settings.prog_dir = platform::toSystemPath(home.path());
        // The work files go into TMP below prog_dir, so the folder has to exist before a picture
        // is saved.
        platform::createFolder(c.settings.prog_dir + "\\TMP");
        // The function keeps a pointer to the fixture, which is valid throughout because the
        // Conversion holding it is a member of the same fixture.
        c.loadImageFile = [this](const std::string& path, int flag) {
            loadedPath = path;
            loadedFlag = flag;
            return 0;
        };
    }
    std::string saved(const std::string& name) {
        std::string bytes;
        EXPECT_EQ(platform::readWholeFile(c.settings.prog_dir + "\\TMP\\" + name, bytes), 0) << name;
        return bytes;
    }
    test::TempDir home;
    convert::Conversion c;
    std::string loadedPath;
    // No test expects this value, so a flag of 0 can only have come from a call to the loader.
    int loadedFlag = -9;
};

TEST_F(EmbeddedPicture, EachKindGoesToItsWorkFileAndIsLoaded) {
    const struct {
        std::string data;
        int cmyk;
        const char* file;
        int kind;
        std::string written;
        int flag;
    } cases[] = {
        {"\xFF\xD8\xFF\xE0jfif", 0, "pdftmp.jpg", convert::kKindJpeg, "\xFF\xD8\xFF\xE0jfif", 0},
        // A JPEG whose start of image was skipped gets it back.
        {"\xFF\xE0jfif", 0, "pdftmp.jpg", convert::kKindJpeg, "\xFF\xD8\xFF\xE0jfif", 0},
        {"\x89PNG\r\n", 1, "pdftmp.PNG", convert::kKindPng, "\x89PNG\r\n", 1},
        {"GIF89a", 0, "pdftmp.TMP", convert::kKindBmz, "GIF89a", 0},
    };
    // The cases share one folder, so the second JPEG replaces the first in pdftmp.jpg, and a
    // shorter or longer rest of the old file would show.
    for (const auto& t : cases) {
        SCOPED_TRACE(t.file);
        EXPECT_EQ(convert::PdfSaveEmbeddedImage(c, t.data, 0, t.cmyk, 0, 0), 0);
        EXPECT_EQ(saved(t.file), t.written);
        EXPECT_EQ(c.doc_kind, t.kind);
        EXPECT_EQ(loadedPath, c.settings.prog_dir + "\\TMP\\" + t.file);
        EXPECT_EQ(c.img_tmp_path, loadedPath);
        EXPECT_EQ(loadedFlag, t.flag);
    }
}

// The Adobe marker: transform 0 is CMYK for the loader; a YCCK transform is
// rewritten as YCbCr in the file.
TEST_F(EmbeddedPicture, AnAdobeMarkerChoosesTheLoadersColourForm) {
    // The length is given because of the zeros, and the literal is split because the A of Adobe
    // would otherwise be read as a third hex digit. The marker's segment is 14 bytes long from
    // index 4, so its last byte, the transform, is at index 17.
    std::string adobe = std::string("\xFF\xD8\xFF\xEE\x00\x0E" "Adobe\x00\x64\x80\x00\x00\x00\x00", 18);
    adobe[17] = 0;
    convert::PdfSaveEmbeddedImage(c, adobe, 0, 0, 0, 0);
    EXPECT_EQ(loadedFlag, 2);
    adobe[17] = 2;
    convert::PdfSaveEmbeddedImage(c, adobe, 0, 0, 0, 0);
    // The flag has to return from 2 to 0, which shows that the second picture was loaded as well.
    EXPECT_EQ(loadedFlag, 0);
    EXPECT_EQ(saved("pdftmp.jpg")[17], 1);
}

TEST_F(EmbeddedPicture, FaxDataGetsATiffDirectoryOfOneStrip) {
    const std::string fax(300, '\x55');
    // The 4 comes back as the compression in field 0x103, and the last two arguments as width and
    // height. The -2 is not passed on as the loader's flag, which is 0.
    convert::PdfSaveEmbeddedImage(c, fax, 4, -2, 1728, 2200);
    const std::string tif = saved("pdftmp.tif");
    // The header takes 8 bytes, the count of fields 2 and the eight fields 96, which ends at 106.
    // The resolution stands there, and the fax data begins at 128.
    ASSERT_EQ(tif.size(), 128 + fax.size());
    // Without the casts a byte above 0x7F could be negative as a char and would spoil the upper
    // bits of the sum.
    const auto u16 = [&](std::size_t at) { return static_cast<unsigned char>(tif[at]) | static_cast<unsigned char>(tif[at + 1]) << 8; };
    const auto u32 = [&](std::size_t at) { return static_cast<unsigned>(u16(at)) | static_cast<unsigned>(u16(at + 2)) << 16; };
    EXPECT_EQ(tif.substr(0, 4), std::string("II\x2A\x00", 4));
    EXPECT_EQ(u32(4), 8u);
    EXPECT_EQ(u16(8), 8);
    const struct {
        unsigned tag, value;
    } fields[] = {{0x100, 1728}, {0x101, 2200}, {0x103, 4}, {0x106, 1}, {0x111, 128}, {0x117, 300}, {0x11A, 106}, {0x11B, 106}};
    // Both resolution fields point to the same fraction at 106, which is 204 over 1.
    for (std::size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(u16(10 + 12 * i), static_cast<int>(fields[i].tag));
        // A field is 12 bytes: tag, type at 2, count at 4, value at 8. Types from 4 on use all
        // four value bytes, while a short fills only the lower two, so the upper half is added
        // just for the former. For the first field the value is read at 18.
        EXPECT_EQ(u16(10 + 12 * i + 8) | (u16(2 + 10 + 12 * i) >= 4 ? u16(10 + 12 * i + 10) << 16 : 0), static_cast<int>(fields[i].value));
    }
    EXPECT_EQ(u32(106), 204u);
    EXPECT_EQ(u32(110), 1u);
    EXPECT_EQ(tif.substr(128), fax);
    EXPECT_EQ(c.doc_kind, convert::kKindTiff);
    EXPECT_EQ(loadedFlag, 0);
}

TEST_F(EmbeddedPicture, AWorkFolderThatCannotBeWrittenLoadsNothing) {
    c.settings.prog_dir += "\\missing";
    // The result is 0 here just as after a successful load, so only the loader not being called
    // tells the two apart.
    EXPECT_EQ(convert::PdfSaveEmbeddedImage(c, "\x89PNG", 0, 0, 0, 0), 0);
    EXPECT_TRUE(loadedPath.empty());
}

}  // namespace

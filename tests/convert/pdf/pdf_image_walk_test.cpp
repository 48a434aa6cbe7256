// Pictures in a PDF's text rendering through the conversion entry: their
// labels where the pages draw them, and a label's picture asked for,
// which the conversion extracts in place of the text.
#include "../conversion_fixture.h"
#include "pdf_fixture.h"
#include "picture_work_folder.h"
#include "platform/encoding.h"

#include <gtest/gtest.h>

#include <string>

namespace {

class PdfImageWalk : public test::ConversionFixture {
protected:
    void SetUp() override {
        ConversionFixture::SetUp();
        test::useWorkFolder(c, files.path(), loaded);
    }
    test::LoadedPicture loaded;
};

TEST_F(PdfImageWalk, PicturesAreLabelledWhereThePageDrawsThem) {
    const std::string text = platform::sjisToUtf8(convertFile("a.pdf", test::pdfDataFile("ja_images.pdf"), convert::kKindPdf));
    const std::size_t photo = text.find("写真の段落です。");
    const std::size_t jpeg = text.find("[Image4]JPG");
    const std::size_t diagram = text.find("図の段落です。");
    const std::size_t flate = text.find("[Image5]");
    ASSERT_NE(flate, std::string::npos) << text;
    EXPECT_TRUE(photo < jpeg && jpeg < diagram && diagram < flate) << text;
    EXPECT_EQ(loaded.path, "") << "no picture was asked for";
}

TEST_F(PdfImageWalk, AnAskedPictureIsShownInPlaceOfTheText) {
    const struct {
        int object, letter;
        int kind, served, rotate, mirror;
    } cases[] = {
        {4, 'a', convert::kKindJpeg, 200004, 0, 0},
        {5, 'g', convert::kKindBmp, 100005, 2, 1},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(k.object);
        c.jump_target = k.object;
        c.jump_kind = k.letter;
        loaded = {};
        EXPECT_EQ(convertFile("a.pdf", test::pdfDataFile("ja_images.pdf"), convert::kKindPdf), "");
        EXPECT_EQ(c.jump_target, k.served);
        EXPECT_EQ(c.doc_kind, k.kind);
        EXPECT_EQ(c.img_rotate, k.rotate);
        EXPECT_EQ(c.img_o_flag, k.mirror);
        EXPECT_EQ(loaded.path, c.img_tmp_path);
        EXPECT_FALSE(loaded.path.empty());
    }
}

}  // namespace

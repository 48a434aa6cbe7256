// The document image entries over real files in a temporary folder: the
// loader's type decisions, limits and crop, the take-over of the decoded
// picture, the save codes and the conversion to BMP.
#include "codecs/archive/zip_directory.h"
#include "codecs/archive/one_entry_zip.h"
#include "codecs/image/bmp_reader.h"
#include "codecs/image/bmp_test_support.h"
#include "doc/doc_fixture.h"
#include "doc/small_tmpfs.h"
#include "doc/pkd_doc.h"
#include "platform/file_ops.h"
#include "doc/view_request.h"
#include "platform/message_box.h"
#include "platform/status_pane.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "support/random_bytes.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <utility>

namespace {

// Runs the document's image entries (load, save by code, write, convert to BMP) on real files in a
// temporary folder and checks the fields, the files and the message boxes they leave. The
// fixture's document and its ui are shared by the steps of one test: a load fills the picture
// fields, and a save is then handed those same fields or copies of them. LoadImageFile works only
// while img_refresh is 0, and taking over a picture sets it to 1, so a test clears it before
// loading again. A box that a save or load raises needs its answer queued beforehand with
// answerNext.
class ImageTest : public test::DocFilesFixture {
protected:
    CPkdDoc doc{&ui, ""};

    void SetUp() override {
        // Settings are loaded before the test body runs, so a field such as keep_date or bmpdata
        // that a test sets afterwards stands on top of the loaded values.
        DocFixture::SetUp();
        doc.EnsureSettingsLoaded(1);
    }
    // Takes the bare file name and reads through the host path, while the document is given the
    // same file as `dir` plus a backslash and the name.
    std::string readBack(const std::string& name) { return test::readHostFile(files / name); }
    // Loads a fixture under `name`; the loader's result.
    int load(const std::string& fixture, const std::string& name) {
        // A picture taken over earlier leaves 1 here, and the loader would then return -1 without
        // reading the file.
        doc.img_refresh = 0;
        return doc.LoadImageFile(makeFile(name, test::bmpFixture(fixture)), 0);
    }
};

TEST_F(ImageTest, LoadTakesThePictureOverWithItsSizesAndStatus) {
    ASSERT_EQ(load("bits4_td.bmp", "a.bmp"), 0);
    EXPECT_EQ(doc.img_refresh, 1);
    EXPECT_EQ(doc.img_bits_owner, 1);
    EXPECT_EQ(doc.img_src_w, 13);
    EXPECT_EQ(doc.img_src_h, 5);
    // The header size counts the palette: 40 bytes plus 16 entries of 4 bytes, 104 in all.
    EXPECT_EQ(doc.img_hdr_size, 40 + 4 * 16);
    // 13 pixels at 4 bits are 52 bits, or 7 bytes, padded to 8 because BMP rows end on a multiple
    // of 4; five rows make 40.
    EXPECT_EQ(doc.img_bits_size, 5 * 8);
    // The buffer is larger than the picture: at least 10,000 bytes follow the rows. Code that
    // needs the length of the rows must take img_bits_size or biSizeImage, not img_bits.size().
    EXPECT_EQ(doc.img_alloc_size, static_cast<int>(doc.img_bits.size()));
    EXPECT_GE(doc.img_bits.size(), 40u + 10000u);
    ASSERT_FALSE(ui.statusTexts(platform::kPaneRuler).empty());
    EXPECT_EQ(ui.statusTexts(platform::kPaneRuler).back(), "Bitmap 4 bit");
}

TEST_F(ImageTest, ContentDecidesOverTheExtension) {
    struct Case {
        const char* name;
        std::string data;
        int result;
    } cases[] = {
        {"photo.jpg", test::bmpFixture("bits24_bu.bmp"), 0},  // "BM" makes it a BMP
        {"notes.txt", "BM is not enough without a header", -1},
        {"plain.txt", "just text", -1},
        {"picture.bmp", "GIF89a", -1},  // "GI": the GIF reader, which finds no image
        {"empty.bmp", "", -1},
    };
    for (const Case& c : cases) {
        // The first case succeeds and sets the flag. Without this reset the later cases would get
        // -1 for a busy image, and the test would pass without their content being looked at.
        doc.img_refresh = 0;
        EXPECT_EQ(doc.LoadImageFile(makeFile(c.name, c.data), 0), c.result) << c.name;
    }
}

TEST_F(ImageTest, BusyDocumentImageRefusesAndKeepsThePicture) {
    ASSERT_EQ(load("bits8_bu.bmp", "a.bmp"), 0);
    // Both non-zero states refuse, not just the 1 that a load leaves behind.
    for (const int refresh : {1, 2}) {
        doc.img_refresh = refresh;
        EXPECT_EQ(doc.LoadImageFile(makeFile("b.bmp", test::bmpFixture("bits1_bu.bmp")), 7), -1);
        // Even a refused call stores its second argument, so a caller cannot take jpeg_cmyk as
        // belonging to the picture still held.
        EXPECT_EQ(doc.jpeg_cmyk, 7);
        EXPECT_EQ(doc.img_bits_owner, 1);
        // The held picture has 8 bits and the refused file 1, so a take-over would show here.
        EXPECT_EQ(doc.img_info.bmiHeader.biBitCount, 8);
    }
}

TEST_F(ImageTest, FileAboveTheLimitKeepsBottomRowsOfABmpAndRefusesOtherTypes) {
    // 1000 × 2667 at 24 bits: 8,001,000 bytes of rows, each row filled with
    // its number's low byte.
    test::BmpFields f{1000, 2667, 24};
    std::string rows;
    // 1000 pixels of 3 bytes give 3000, already a multiple of 4, so the rows carry no padding and
    // row r starts at offset 3000 * r.
    for (int r = 0; r < 2667; ++r) rows.append(3000, static_cast<char>(r & 255));
    const std::string big = test::buildBmp(f, rows);
    doc.img_refresh = 0;
    ASSERT_EQ(doc.LoadImageFile(makeFile("big.bmp", big), 0), 0);
    // The limit leaves 2097 whole rows (2097 * 3000 = 6,291,000); the remaining 456 bytes are not
    // enough for another, so the height shrinks from 2667 to 2097.
    EXPECT_EQ(doc.img_src_h, 6291456 / 3000);
    // The first rows of the file are kept. With a positive height these are the bottom ones of the
    // picture, numbered 0 and 1.
    EXPECT_EQ(doc.img_bits[0], 0);
    EXPECT_EQ(doc.img_bits[3000], 1);
    doc.img_refresh = 0;
    // The same bytes under another extension: above the limit the name decides, although below it
    // the "BM" mark would have made this a BMP.
    EXPECT_EQ(doc.LoadImageFile(makeFile("big.png", big), 0), -3);
    EXPECT_EQ(doc.img_bits_owner, 1);  // the previous picture stays
}

TEST_F(ImageTest, MetafileIsRecordedForTheTextPaneAfterThePictureIsReleased) {
    ASSERT_EQ(load("bits8_bu.bmp", "a.bmp"), 0);
    doc.img_refresh = 0;
    // A hundred bytes of 1 are no metafile, so the result rests on the name alone.
    const std::string emf = makeFile("drawing.emf", std::string(100, '\1'));
    // The return value is 0 although no picture was loaded. A caller tells the two apart by
    // view_req and by img_bits_owner, which is 0 because the earlier picture has been given up.
    EXPECT_EQ(doc.LoadImageFile(emf, 0), 0);
    EXPECT_EQ(doc.view_req, doc::kViewReqLoadedMetafile);
    EXPECT_EQ(doc.src_path, emf);
    EXPECT_EQ(doc.img_refresh, 0);
    EXPECT_EQ(doc.img_bits_owner, 0);
}

TEST_F(ImageTest, RunningMacroCropsByItsMargins) {
    std::string rows;
    // Each row is 200 pixels of 3 bytes, and each byte holds the low byte of its own offset, so
    // the first byte after the crop tells which column it came from.
    for (int r = 0; r < 100; ++r)
        for (int i = 0; i < 600; ++i) rows.push_back(static_cast<char>(i & 255));
    doc.macro_state = 1;
    doc.macro_vals[0] = 1;
    doc.macro_vals[1] = 1;
    doc.img_refresh = 0;
    ASSERT_EQ(doc.LoadImageFile(makeFile("c.bmp", test::buildBmp({200, 100, 24}, rows)), 0), 0);
    // With both values at 1, 48 columns and 48 rows go: 200 becomes 152 and 100 becomes 52.
    EXPECT_EQ(doc.img_src_w, 152);
    EXPECT_EQ(doc.img_src_h, 52);
    // 144 is 48 * 3, so all 48 columns came off the left edge. The rows are alike, so nothing here
    // tells which edge lost its 48 rows.
    EXPECT_EQ(doc.img_bits[0], 144);
    EXPECT_TRUE(ui.statusTexts(platform::kPaneRuler).empty());  // a running macro shows no status
}

TEST_F(ImageTest, BmpSaveCodesReproduceThePixels) {
    for (const char* fixture : {"bits1_td.bmp", "bits4_bu.bmp", "bits8_bu.bmp", "rle8.bmp", "bits24_td.bmp", "bits32_bu.bmp"}) {
        ASSERT_EQ(load(fixture, "src.bmp"), 0) << fixture;
        // The comparison below stops at the picture's rows, because the buffer goes on beyond
        // them.
        const std::size_t rows = doc.img_info.bmiHeader.biSizeImage;
        for (int code = 0; code <= doc::kPictureBmp; ++code) {  // every code up to 3 writes a BMP
            doc.SaveImageAs(doc.img_bits, doc.img_info, dir + "\\out.bmp", code);
            const auto back = codecs::image::readBmp(readBack("out.bmp"), {});
            ASSERT_EQ(back.error, "") << fixture << " " << code;
            EXPECT_EQ(back.picture.info.bmiHeader.biBitCount, doc.img_info.bmiHeader.biBitCount);
            EXPECT_TRUE(test::sameRows(doc.img_bits, back.picture.bits, rows)) << fixture << " " << code;
            // The whole colour table is compared, so entries that the depth does not use must
            // agree as well.
            EXPECT_EQ(0, std::memcmp(doc.img_info.bmiColors, back.picture.info.bmiColors, sizeof doc.img_info.bmiColors));
        }
    }
}

TEST_F(ImageTest, KeepDateLeavesATargetThatWasNotWrittenAlone) {
    ASSERT_EQ(load("bits8_bu.bmp", "src.bmp"), 0);
    doc.keep_date = 1;
    // This is the time a kept date would put on the target; the folders made below have their own,
    // so stamping one would change what is read afterwards.
    doc.open_mtime = 1000000000;
    // Each is a folder the save cannot replace, and says why.
    struct Case {
        const char* name;
        int code;
    } cases[] = {{"taken.bmp", doc::kPictureBmp}, {"taken.png", doc::kPicturePng}};
    for (const Case& c : cases) {
        // A folder that already bears the target's name is what makes the write fail.
        std::filesystem::create_directory(files / c.name);
        std::int64_t before = 0, after = 0;
        ASSERT_EQ(platform::getModificationTime(dir + "\\" + c.name, before), 0);
        ui.answerNext(platform::IDOK);
        doc.SaveImageAs(doc.img_bits, doc.img_info, dir + "\\" + c.name, c.code);
        ASSERT_EQ(platform::getModificationTime(dir + "\\" + c.name, after), 0);
        EXPECT_EQ(after, before) << c.name;
        ASSERT_FALSE(ui.boxes().empty()) << c.name;
        EXPECT_EQ(ui.boxes().back().text, res::LoadStringWith(res::kStrCannotWrite, dir + "\\" + c.name));
    }
}

// The JPEG codes from a palette picture: SaveImageAs brings it to 24 bits,
// WriteImageFile given it as it is expands it itself; both files are read
// back by the picture loader at the picture's size, the modes in rising
// size.
TEST_F(ImageTest, JpegSaveCodesWriteFilesTheLoaderReadsBack) {
    ASSERT_EQ(load("bits8_bu.bmp", "src.bmp"), 0);
    // Header and rows are copied because the load at the end of each round replaces the document's
    // picture with the decoded JPEG; every mode must start from the same palette source.
    const BitmapInfo source = doc.img_info;
    const std::vector<unsigned char> rows(doc.img_bits.begin(), doc.img_bits.end());
    std::size_t lastSize = 0;
    for (const int code : {doc::kPictureJpegSmall, doc::kPictureJpeg, doc::kPictureJpegFine}) {
        SCOPED_TRACE(code);
        doc.SaveImageAs(rows, source, dir + "\\saved.jpg", code);
        ASSERT_TRUE(doc.WriteImageFile(rows, source, dir + "\\written.jpg", code));
        const std::string saved = readBack("saved.jpg");
        EXPECT_EQ(saved, readBack("written.jpg"));
        // FF D8 starts a JPEG, and FF E0 is the APP0 marker that a JFIF file has next.
        EXPECT_EQ(saved.substr(0, 4), "\xFF\xD8\xFF\xE0");
        EXPECT_GT(saved.size(), lastSize);
        lastSize = saved.size();
        doc.img_refresh = 0;
        ASSERT_EQ(doc.LoadImageFile(dir + "\\saved.jpg", 0), 0);
        EXPECT_EQ(doc.img_src_w, source.bmiHeader.biWidth);
        EXPECT_EQ(doc.img_src_h, source.bmiHeader.biHeight);
    }
}

// A tmpfs of 64 KB holds the old file; the new picture does not fit.
using FullDiskImageTest = test::FullDiskFixture<ImageTest>;

TEST_F(FullDiskImageTest, APictureThatDoesNotFitLeavesTheOldFileWhole) {
    const std::string old(20000, 'o');
    BitmapInfo info;  // 256 × 256 of noise: far above 64 KB as JPEG of high quality and as PNG
    info.bmiHeader.biWidth = info.bmiHeader.biHeight = 256;
    info.bmiHeader.biBitCount = 24;
    // 256 * 3 is 768, a multiple of 4, so the 196,608 bytes contain no row padding.
    info.bmiHeader.biSizeImage = 256 * 256 * 3;
    const std::string noise = test::randomBytes(info.bmiHeader.biSizeImage, 7);
    for (const auto& [name, code] :
         {std::pair{"photo.jpg", doc::kPictureJpegFine}, std::pair{"photo.png", doc::kPicturePng}}) {
        const std::string inSmall = std::string("small/") + name;
        // The small disk is mounted inside the test's folder, so one file has a host name with a
        // slash and a document name with backslashes.
        makeFile(inSmall, old);
        ui.answerNext(platform::IDOK);
        EXPECT_FALSE(doc.WriteImageFile(std::vector<unsigned char>(noise.begin(), noise.end()), info,
                                        dir + "\\small\\" + name, code));
        EXPECT_EQ(readBack(inSmall), old);
        ASSERT_FALSE(ui.boxes().empty()) << name;
        EXPECT_EQ(ui.boxes().back().text, res::LoadStringWith(res::kStrSaveDiskFull, dir + "\\small\\" + name));
        // Once the old file is gone, whatever is still in the folder must come from the save. It
        // also gives the next format the same free space.
        std::filesystem::remove(files / inSmall);
        EXPECT_TRUE(test::filesIn(files / "small").empty()) << "no temporary is left beside " << name;
    }
}

TEST_F(ImageTest, CompressedBmpCodeWritesTheBmpAsTheArchivesEntry) {
    ASSERT_EQ(load("bits8_bu.bmp", "src.bmp"), 0);
    doc.SaveImageAs(doc.img_bits, doc.img_info, dir + "\\out.bmz", doc::kPictureBmz);
    const auto zip = codecs::archive::readZipDirectory(readBack("out.bmz"));
    ASSERT_EQ(zip.error, "");
    ASSERT_EQ(zip.members.size(), 1u);
    // The directory states the unpacked size, so the entry is a complete BMP as long as the
    // fixture, not bare rows.
    EXPECT_EQ(zip.members[0].size, test::bmpFixture("bits8_bu.bmp").size());
}

TEST_F(ImageTest, CompressedBmpLoadsAndSavesRoundTrip) {
    ASSERT_EQ(load("bits4_td.bmp", "src.bmp"), 0);
    // The load replaces img_bits, so the rows to compare with are copied first.
    const std::vector<unsigned char> rows(doc.img_bits.begin(), doc.img_bits.end());
    doc.SaveImageAs(doc.img_bits, doc.img_info, dir + "\\saved.bmz", doc::kPictureBmz);
    doc.img_refresh = 0;
    ASSERT_EQ(doc.LoadImageFile(dir + "\\saved.bmz", 0), 0);
    EXPECT_EQ(doc.img_src_w, 13);
    EXPECT_TRUE(test::sameRows(doc.img_bits, rows, doc.img_info.bmiHeader.biSizeImage));
    EXPECT_EQ(ui.statusTexts(platform::kPaneRuler).back(), "Bitmap(zip) 4 bit");
}

TEST_F(ImageTest, CompressedBmpBeyondTheDataLimitOrUnreadableFails) {
    const std::string bmp = test::bmpFixture("bits8_bu.bmp");
    doc.bmpdata = static_cast<int>(bmp.size()) + 1000;  // stated size + 1000 reaches the limit
    // Cleared once for all three loads: a failed load leaves the flag at 0. Otherwise the second
    // call would be refused as busy and raise no second box.
    doc.img_refresh = 0;
    ui.answerNext(platform::IDOK);
    const auto zip = codecs::archive::writeStoredZip("a.bmp", bmp, 0);
    EXPECT_EQ(doc.LoadImageFile(makeFile("big.bmz", zip.bytes), 0), -1);
    ASSERT_EQ(ui.boxes().size(), 1u);
    // The local header understating the size: the directory's size, the
    // one decoded, is bounded as well, before anything is decoded.
    std::string understated = zip.bytes;
    // The entry is the first in the archive, so its local header starts at byte 0 and the unpacked
    // size is the little-endian number at bytes 22 to 25. It now says 100, which alone would be
    // within the limit.
    understated[22] = 100;
    understated[23] = understated[24] = understated[25] = 0;
    ui.answerNext(platform::IDOK);
    EXPECT_EQ(doc.LoadImageFile(makeFile("understated.bmz", understated), 0), -1);
    ASSERT_EQ(ui.boxes().size(), 2u);
    // The same text both times shows that the second archive was refused for its size too, not as
    // a damaged one.
    EXPECT_EQ(ui.boxes().back().text, ui.boxes().front().text);
    // With the limit raised, the last archive can only fail for its content. out_pos starts at 0
    // so that its rise shows that the failure was reported in the output, and no box is queued for
    // it.
    doc.bmpdata = 52428800;
    doc.out_pos = 0;
    doc.aux_buf.release();
    doc.aux_buf.grow(1000);
    EXPECT_EQ(doc.LoadImageFile(makeFile("text.bmz", codecs::archive::writeStoredZip("a.txt", "text", 0).bytes), 0), -1);
    EXPECT_GT(doc.out_pos, 0);
}

TEST_F(ImageTest, NarrowTallPictureSavedAtReducedCodesStaysInBounds) {
    // 1 × 4000 at 24 bits: the reduced rows need 4 bytes each at every depth.
    BitmapInfo info;
    info.bmiHeader.biWidth = 1;
    info.bmiHeader.biHeight = 4000;
    info.bmiHeader.biBitCount = 24;
    // One pixel takes 3 bytes, padded to 4, times 4000 rows. A reduced depth saves nothing: even a
    // single bit is padded to 4 bytes.
    info.bmiHeader.biSizeImage = 16000;
    const std::vector<unsigned char> bits(16000 + 10000, 0xC0);
    for (const int code : {doc::kPicturePng1Bit, doc::kPicturePng4Bit, doc::kPicturePng8Bit, doc::kPicturePng}) {
        ui.answerNext(platform::IDOK);  // PNG cannot be written yet
        doc.SaveImageAs(bits, info, dir + "\\tall.png", code);
    }
    EXPECT_EQ(info.bmiHeader.biBitCount, 24);  // the caller's header is left as it was
}

TEST_F(ImageTest, EncipheredTargetIsRefusedWithTheFormatNames) {
    struct Case {
        const char* name;
        const char* four;
        const char* three;
    } cases[] = {{"a.+png", "+png", "png"}, {"b+jpeg", "+jpg", "jpg"}, {"c.+BMP", "+bmp", "bmp"}};
    ASSERT_EQ(load("bits24_bu.bmp", "src.bmp"), 0);
    for (const Case& c : cases) {
        ui.answerNext(platform::IDOK);
        // The code asks for a BMP in each case, yet the names in the box follow the target's
        // extension; "+jpeg" is reported in its short form "jpg".
        doc.SaveImageAs(doc.img_bits, doc.img_info, dir + "\\" + c.name, doc::kPictureBmp);
        ASSERT_FALSE(ui.boxes().empty());
        const std::string& text = ui.boxes().back().text;
        EXPECT_NE(text.find(c.four), std::string::npos) << c.name;
        EXPECT_NE(text.find(std::string("\r\n") + c.three), std::string::npos) << c.name;
        EXPECT_FALSE(std::filesystem::exists(files / c.name));
    }
}

TEST_F(ImageTest, ConvertImageToBmpWritesABottomUpBmpAndFailsWithoutAPicture) {
    const std::string source = makeFile("td.bmp", test::bmpFixture("bits24_td.bmp"));
    // 1 would make LoadImageFile refuse. The conversion works all the same and leaves the flag as
    // it found it.
    doc.img_refresh = 1;
    ASSERT_EQ(doc.ConvertImageToBmp(source, dir + "\\out.bmp"), 0);
    EXPECT_EQ(doc.img_refresh, 1);
    const std::string out = readBack("out.bmp");
    EXPECT_EQ(out.substr(0, 2), "BM");
    EXPECT_EQ(static_cast<unsigned char>(out[18]), 13);  // width
    EXPECT_EQ(static_cast<unsigned char>(out[22]), 5);   // height, positive: bottom-up
    EXPECT_EQ(static_cast<unsigned char>(out[28]), 24);
    // The rows begin after the 14-byte file header and the 40-byte info header; there is no
    // palette at 24 bits.
    EXPECT_EQ(static_cast<unsigned char>(out[10]), 54);
    // The source is stored top-down, so equality with the bottom-up fixture proves that the rows
    // were reversed and not just the sign of the height.
    EXPECT_EQ(out, test::bmpFixture("bits24_bu.bmp"));
    // LoadImageFile returns 0 for a metafile; the conversion needs pixels and reports failure,
    // leaving no target file.
    EXPECT_EQ(doc.ConvertImageToBmp(makeFile("d.emf", "x"), dir + "\\emf.bmp"), -1);
    EXPECT_FALSE(std::filesystem::exists(files / "emf.bmp"));
    EXPECT_EQ(doc.ConvertImageToBmp(makeFile("e.bmp", "BMbroken"), dir + "\\bad.bmp"), -1);
}

}  // namespace

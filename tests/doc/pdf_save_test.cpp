// The document's one-page PDF save over real files: a name ending ".PDF"
// is written without a dialog, any other name is asked for with ".pdf"
// proposed, nothing is written for a missing JPEG, a bad size or a
// cancelled dialog, and a full disk leaves the old file whole and says so.
#include "codecs/image/pdf_writer.h"
#include "doc/doc_fixture.h"
#include "doc/pkd_doc.h"
#include "doc/pkd_doc_save_dialogs.h"
#include "doc/small_tmpfs.h"
#include "platform/message_box.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "support/random_bytes.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Answers every save dialog with `answer` (empty: Cancel) and keeps what
// each was shown.
class AnsweringDialogs : public doc::SaveDialogs {
public:
    std::string answer;
    std::vector<std::pair<std::string, std::string>> shown;  // preset, filter

    bool AskOpenFileName(std::string&, const std::string&) override { return false; }
    bool AskSaveFileName(std::string& path, const std::string& filter) override {
        shown.emplace_back(path, filter);
        path = answer;
        return !answer.empty();
    }
    bool AskLine(const std::string&, std::string&) override { return false; }
};

class PdfSaveTest : public test::DocFilesFixture {
protected:
    void SetUp() override {
        DocFilesFixture::SetUp();
        doc.EnsureSettingsLoaded(1);
        doc.save_dialogs = &dialogs;
        jpegPath = makeFile("photo.jpg", jpeg);
    }
    std::string readBack(const std::string& name) { return test::readHostFile(files / name); }

    CPkdDoc doc{&ui, ""};
    AnsweringDialogs dialogs;
    const std::string jpeg = test::randomBytes(3000, 11);
    std::string jpegPath;
};

TEST_F(PdfSaveTest, ANameEndingPdfInAnyCaseIsWrittenWithoutADialog) {
    ASSERT_TRUE(doc.SaveJpegAsPdf(dir + "\\Photo.PDF", jpegPath, 79, 89));
    EXPECT_TRUE(dialogs.shown.empty());
    EXPECT_EQ(readBack("Photo.PDF"), codecs::image::onePagePdfBytes(jpeg, 79, 89));
}

TEST_F(PdfSaveTest, AnyOtherNameIsAskedForWithPdfProposed) {
    dialogs.answer = dir + "\\chosen.pdf";
    ASSERT_TRUE(doc.SaveJpegAsPdf(dir + "\\photo.jpg", jpegPath, 10, 20));
    ASSERT_EQ(dialogs.shown.size(), 1u);
    EXPECT_EQ(dialogs.shown[0].first, dir + "\\photo.pdf");
    EXPECT_EQ(dialogs.shown[0].second, "pdf|*.pdf|All|*.*|| ");
    EXPECT_EQ(readBack("chosen.pdf"), codecs::image::onePagePdfBytes(jpeg, 10, 20));
    EXPECT_EQ(readBack("photo.jpg"), jpeg);
}

TEST_F(PdfSaveTest, NothingIsWrittenWithoutAJpegASizeOrAName) {
    makeFile("empty.jpg", "");
    const struct {
        const char* why;
        std::string pdf, jpeg;
        int width, height;
    } cases[] = {
        {"no JPEG path", dir + "\\a.pdf", "", 10, 10},
        {"a missing JPEG", dir + "\\a.pdf", dir + "\\missing.jpg", 10, 10},
        {"an empty JPEG", dir + "\\a.pdf", dir + "\\empty.jpg", 10, 10},
        {"width 0", dir + "\\a.pdf", jpegPath, 0, 10},
        {"height below 0", dir + "\\a.pdf", jpegPath, 10, -1},
        {"a cancelled dialog", dir + "\\a.txt", jpegPath, 10, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.why);
        EXPECT_FALSE(doc.SaveJpegAsPdf(c.pdf, c.jpeg, c.width, c.height));
        EXPECT_FALSE(std::filesystem::exists(files / "a.pdf"));
        EXPECT_TRUE(ui.boxes().empty());
    }
}

TEST_F(PdfSaveTest, APictureTooWideForTheFieldsSaysSo) {
    ui.answerNext(platform::IDOK);
    EXPECT_FALSE(doc.SaveJpegAsPdf(dir + "\\wide.pdf", jpegPath, codecs::image::kPdfMaxSide + 1, 10));
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, res::LoadStringWith(res::kStrPdfTooLarge, dir + "\\wide.pdf"));
    EXPECT_FALSE(std::filesystem::exists(files / "wide.pdf"));
}

// A tmpfs of 64 KB holds the old file; the PDF of a 100 KB JPEG does not fit.
using FullDiskPdfTest = test::FullDiskFixture<PdfSaveTest>;

TEST_F(FullDiskPdfTest, APdfThatDoesNotFitLeavesTheOldFileWhole) {
    const std::string big = makeFile("big.jpg", test::randomBytes(100000, 13));
    const std::string old(20000, 'o');
    makeFile("small/photo.pdf", old);
    ui.answerNext(platform::IDOK);
    EXPECT_FALSE(doc.SaveJpegAsPdf(dir + "\\small\\photo.pdf", big, 640, 480));
    EXPECT_EQ(readBack("small/photo.pdf"), old);
    ASSERT_EQ(ui.boxes().size(), 1u);
    EXPECT_EQ(ui.boxes()[0].text, res::LoadStringWith(res::kStrSaveDiskFull, dir + "\\small\\photo.pdf"));
    std::filesystem::remove(files / "small/photo.pdf");
    EXPECT_TRUE(test::filesIn(files / "small").empty()) << "no temporary is left";
}

}  // namespace

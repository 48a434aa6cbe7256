// Pictures in the rich-edit control: a pasted bitmap is one position, is
// copied back out as a bitmap, and survives saving and loading as RTF.
#include "rich_edit_test_support.h"

#include "platform/ui/rich_edit_picture.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QImage>
#include <QMimeData>
#include <QTextCursor>

#include <gtest/gtest.h>

namespace {

using platform::ui::CRichEditCtrl;
namespace re = platform::ui::rich_edit;

// The single red pixel is off centre both ways, so a mirrored or upside-down copy would not have
// it at (2, 1).
QImage sample() {
    QImage image(8, 6, QImage::Format_RGB32);
    image.fill(Qt::white);
    image.setPixel(2, 1, qRgb(255, 0, 0));
    return image;
}

// A text cursor reports the format of the character before it, hence pos + 1 to read the picture
// at pos.
std::optional<re::Picture> pictureAt(CRichEditCtrl& ctrl, long pos) {
    QTextCursor c(ctrl.document());
    c.setPosition(ctrl.toQtPos(pos + 1));
    return re::pictureOf(c.charFormat());
}

TEST(RichEditPicture, PastedBitmapIsOnePositionAndSurvivesRtfSaveAndLoad) {
    QGuiApplication::clipboard()->setImage(sample());
    auto ctrl = test::makeRichEdit();
    ctrl->SetWindowText("ab");
    ctrl->SetSel(1, 1);
    ctrl->Paste();
    // The picture takes position 1 and pushes "b" from 1 to 2.
    EXPECT_EQ(ctrl->GetTextLength(), 3);
    EXPECT_EQ(ctrl->GetTextRange(2, 3), "b");
    // 8 pixels wide on screen.
    EXPECT_NEAR(ctrl->PosFromChar(2).x - ctrl->PosFromChar(1).x, 8, 1);
    auto picture = pictureAt(*ctrl, 1);
    ASSERT_TRUE(picture);
    EXPECT_EQ(picture->kind, re::PictureKind::Dib);
    // The goal width is in twips: at 96 pixels per inch a pixel is 1440 / 96 = 15, so 8 pixels
    // give 120.
    EXPECT_EQ(picture->goalWidth, 8 * 15);

    auto loaded = test::makeRichEdit();
    test::streamIn(*loaded, SF_RTF, test::streamOut(*ctrl, SF_RTF));
    EXPECT_EQ(loaded->GetTextLength(), 3);
    auto back = pictureAt(*loaded, 1);
    ASSERT_TRUE(back);
    // The bytes must come back unchanged from the RTF, not just an image that looks alike.
    EXPECT_EQ(back->data, picture->data);
    EXPECT_EQ(re::decodePicture(*back).pixel(2, 1), qRgb(255, 0, 0));

    // Copying the selected picture gives a bitmap again.
    QGuiApplication::clipboard()->clear();
    // The clipboard was emptied first, so an image found there can only come from this copy and
    // not from the sample set at the start.
    loaded->SetSel(1, 2);
    loaded->Copy();
    const QMimeData* mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime && mime->hasImage());
    QImage copied = qvariant_cast<QImage>(mime->imageData());
    EXPECT_EQ(copied.size(), QSize(8, 6));
    EXPECT_EQ(copied.pixel(2, 1), qRgb(255, 0, 0));
}

TEST(RichEditPicture, CopyAndPasteOfRichTextKeepsFormatsAndPictures) {
    auto ctrl = test::makeRichEdit();
    ctrl->SetWindowText("xy");
    ctrl->SetSel(1, 1);
    QByteArray dib = re::dibFromImage(sample());
    ASSERT_TRUE(ctrl->InsertDib(std::string(dib.constData(), static_cast<std::size_t>(dib.size()))));
    // The text is now "x", picture, "y"; bold goes on the first two positions.
    ctrl->SetSel(0, 2);
    CHARFORMAT2 bold;
    bold.dwMask = CFM_BOLD;
    bold.dwEffects = CFE_BOLD;
    ctrl->SetSelectionCharFormat(bold);
    ctrl->SetSel(0, 3);
    ctrl->Copy();
    ctrl->SetSel(3, 3);
    ctrl->Paste();
    EXPECT_EQ(ctrl->GetTextLength(), 6);
    // Pasted at 3, the copy of "x" is at 3 and that of the picture at 4.
    EXPECT_TRUE(pictureAt(*ctrl, 4));
    CHARFORMAT2 cf;
    ctrl->SetSel(3, 4);
    ctrl->GetSelectionCharFormat(cf);
    EXPECT_TRUE(cf.dwEffects & CFE_BOLD);
}

TEST(RichEditPicture, BrokenBitmapIsRefused) {
    auto ctrl = test::makeRichEdit();
    ctrl->SetWindowText("ab");
    // The length is given because the bytes contain zeros, which would end a plain literal. Six
    // bytes cannot hold a bitmap header, and the refusal must leave the text as it was.
    EXPECT_FALSE(ctrl->InsertDib(std::string("\x28\0\0\0\xff\xff", 6)));
    EXPECT_EQ(ctrl->GetTextLength(), 2);
}

}  // namespace

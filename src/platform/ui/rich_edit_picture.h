#pragma once
// Embedded pictures. A picture is one position in the text: an image
// character whose format keeps the picture as it came (a packed DIB, PNG or
// JPEG) and its size in twips, so that RTF written back holds the same
// bytes. The displayed image is a document resource named after a hash of
// the data.

#include <QByteArray>
#include <QImage>
#include <QTextCharFormat>

#include <optional>

class QTextCursor;
class QTextDocument;

namespace platform::ui::rich_edit {

enum class PictureKind { Dib = 0, Png = 1, Jpeg = 2 };

struct Picture {
    PictureKind kind = PictureKind::Dib;
    QByteArray data;      // packed DIB (header, palette, bits), PNG or JPEG file
    int goalWidth = 0;    // twips; 0 = from the image at 96 dpi
    int goalHeight = 0;
};

// The image of a picture; null when the data does not decode.
QImage decodePicture(const Picture& picture);
// Inserts the picture at the cursor; false (nothing inserted) when it does
// not decode.
bool insertPicture(QTextCursor& cursor, const Picture& picture);
// The picture an image character carries.
std::optional<Picture> pictureOf(const QTextCharFormat& fmt);
// A packed DIB of an image (what the clipboard calls CF_DIB).
QByteArray dibFromImage(const QImage& image);
// Makes sure `to` has the image resources of every picture in it, taken
// from `from` (QTextDocument::clone does not copy resources).
void copyPictureResources(const QTextDocument& from, QTextDocument& to);

}  // namespace platform::ui::rich_edit

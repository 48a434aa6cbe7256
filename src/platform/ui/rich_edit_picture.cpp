/*
 * Turns a picture's stored bytes into an image in a document and reads the picture back from
 * there. insertPicture decodes the bytes, registers the image as a document resource and inserts
 * an image character whose format carries the kind, the bytes and the shown size. pictureOf works
 * from that format alone, so the bytes come back unchanged while the size is the current one. A
 * clone of a document lacks the resources, which copyPictureResources fills in by name.
 */
#include "platform/ui/rich_edit_picture.h"

#include "platform/twips.h"
#include "platform/ui/rich_edit_format_map.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QUrl>

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace platform::ui::rich_edit {
namespace {

std::uint32_t readLe32(const QByteArray& b, int at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<unsigned char>(b[at + i]);
    return v;
}

void appendLe32(QByteArray& b, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) b.append(static_cast<char>((v >> (8 * i)) & 0xFF));
}

// A BMP file from a packed DIB: the 14-byte file header in front, its bits
// offset past the header, the colour masks and the palette.
QByteArray bmpFromDib(const QByteArray& dib) {
    // 16 bytes reach the bit count of either header form. The fields up to byte 35 are read only
    // with a header of 40 bytes or more, which the check below holds within the data.
    if (dib.size() < 16) return {};
    std::uint32_t headerSize = readLe32(dib, 0);
    if (headerSize < 12 || headerSize > static_cast<std::uint32_t>(dib.size())) return {};
    std::uint32_t bitCount = 24, compression = 0, colorsUsed = 0;
    std::uint32_t paletteEntry = 3;
    if (headerSize >= 40) {
        bitCount = static_cast<unsigned char>(dib[14]) | (static_cast<unsigned char>(dib[15]) << 8);
        compression = readLe32(dib, 16);
        colorsUsed = readLe32(dib, 32);
        paletteEntry = 4;
    } else {
        bitCount = static_cast<unsigned char>(dib[10]) | (static_cast<unsigned char>(dib[11]) << 8);
    }
    // A palette may leave its count at 0, which means the full one: 8 bits with a 40-byte header
    // give 256 colours, so the bits start at 14 + 40 + 256 * 4 = 1078. With 24 bits and no palette
    // they start at 54.
    std::uint32_t colors = colorsUsed != 0 ? colorsUsed : (bitCount <= 8 ? (1u << bitCount) : 0);
    if (colors > 256) return {};
    // Only the 40-byte header has the three colour masks behind it; the longer ones hold them
    // inside headerSize.
    std::uint32_t masks = (headerSize == 40 && compression == 3) ? 12 : 0;
    std::uint32_t offset = 14 + headerSize + masks + colors * paletteEntry;
    QByteArray bmp("BM");
    appendLe32(bmp, static_cast<std::uint32_t>(14 + dib.size()));
    appendLe32(bmp, 0);
    appendLe32(bmp, offset);
    bmp.append(dib);
    return bmp;
}

// Equal bytes of one kind give the same name, so a picture inserted twice shares one resource.
QString resourceName(const Picture& picture) {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    hash.addData(picture.data);
    return QStringLiteral("picture:%1:%2")
        .arg(static_cast<int>(picture.kind))
        .arg(QString::fromLatin1(hash.result().toHex()));
}

}  // namespace

QImage decodePicture(const Picture& picture) {
    switch (picture.kind) {
    case PictureKind::Dib: return QImage::fromData(bmpFromDib(picture.data), "BMP");
    case PictureKind::Png: return QImage::fromData(picture.data, "PNG");
    case PictureKind::Jpeg: return QImage::fromData(picture.data, "JPEG");
    }
    // Reached by a value outside the enum, which the cast in pictureOf lets through; the null
    // image then makes insertPicture return false.
    return {};
}

bool insertPicture(QTextCursor& cursor, const Picture& picture) {
    QImage image = decodePicture(picture);
    if (image.isNull()) return false;
    QString name = resourceName(picture);
    cursor.document()->addResource(QTextDocument::ImageResource, QUrl(name), image);
    QTextImageFormat fmt;
    // Merged first, so that the name, size and data set below replace those of a picture whose
    // format the cursor may carry.
    fmt.merge(cursor.charFormat());
    fmt.setName(name);
    // A goal of 0 is the image at 96 dpi, 15 twips a pixel.
    int goalW = twips::clampExtent(picture.goalWidth > 0 ? picture.goalWidth : 15LL * image.width());
    int goalH = twips::clampExtent(picture.goalHeight > 0 ? picture.goalHeight : 15LL * image.height());
    fmt.setWidth(toPixels(goalW));
    fmt.setHeight(toPixels(goalH));
    fmt.setProperty(kPictureKind, static_cast<int>(picture.kind));
    fmt.setProperty(kPictureData, picture.data);
    cursor.insertImage(fmt);
    return true;
}

std::optional<Picture> pictureOf(const QTextCharFormat& fmt) {
    if (!fmt.isImageFormat() || !fmt.hasProperty(kPictureData)) return std::nullopt;
    QTextImageFormat image = fmt.toImageFormat();
    Picture picture;
    picture.kind = static_cast<PictureKind>(fmt.intProperty(kPictureKind));
    picture.data = fmt.property(kPictureData).toByteArray();
    // Clamped while still floating point, so that a huge size in the format cannot leave the range
    // of the goal fields.
    constexpr double kMaxPixels = toPixels(twips::kMaxLength);
    picture.goalWidth = toTwips(std::clamp(image.width(), 0.0, kMaxPixels));
    picture.goalHeight = toTwips(std::clamp(image.height(), 0.0, kMaxPixels));
    return picture;
}

QByteArray dibFromImage(const QImage& image) {
    QByteArray bmp;
    QBuffer buffer(&bmp);
    buffer.open(QIODevice::WriteOnly);
    // Drops the 14-byte file header that bmpFromDib puts in front; a failed save gives empty data.
    if (!image.save(&buffer, "BMP") || bmp.size() <= 14) return {};
    return bmp.mid(14);
}

void copyPictureResources(const QTextDocument& from, QTextDocument& to) {
    for (QTextBlock block = to.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            QTextCharFormat fmt = it.fragment().charFormat();
            if (!fmt.isImageFormat()) continue;
            QUrl url(fmt.toImageFormat().name());
            to.addResource(QTextDocument::ImageResource, url, from.resource(QTextDocument::ImageResource, url));
        }
    }
}

}  // namespace platform::ui::rich_edit

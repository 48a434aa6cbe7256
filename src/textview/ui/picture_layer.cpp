/*
 * Turns stored picture rows into an RGB32 image for the screen and back again. build expands the
 * pixels to full colours and keeps the header and palette beside the image, because readRows needs
 * both to return to the original depth and indices. paint draws the image and its fillers with the
 * values last given to setPaint.
 */
#include "textview/ui/picture_layer.h"

#include "textview/image_raster.h"

#include <QPainter>

#include <unordered_map>

namespace textview::ui {

namespace {

// The largest display bitmap: the raster painter's coordinate range each
// way, and a quarter of a gigabyte of pixels.
constexpr std::int64_t kMaxSide = 32767;
// At four bytes a pixel, 8192 x 8192 just fits.
constexpr std::int64_t kMaxBytes = 256LL * 1024 * 1024;

QRgb paletteColour(const BitmapInfo& info, std::uint32_t index) {
    const RGBQUAD& c = info.bmiColors[index & 0xFF];
    return qRgb(c.rgbRed, c.rgbGreen, c.rgbBlue);
}

QColor fromColorRef(COLORREF c) { return QColor(c & 0xFF, (c >> 8) & 0xFF, (c >> 16) & 0xFF); }

}  // namespace

bool PictureLayer::build(std::span<const unsigned char> rows, const BitmapInfo& info) {
    // Dropped before any test, so a failed build leaves the layer empty rather than showing the
    // former picture.
    m_image = QImage();
    const std::optional<Raster> r = rasterOf(info.bmiHeader, rows.size());
    // The sides are tested before the product, which therefore cannot overflow 64 bits.
    if (!r || r->width > kMaxSide || r->height > kMaxSide || r->width * r->height * 4 > kMaxBytes) return false;
    QImage image(static_cast<int>(r->width), static_cast<int>(r->height), QImage::Format_RGB32);
    // QImage is null when its memory could not be allocated.
    if (image.isNull()) return false;
    for (std::int64_t top = 0; top < r->height; ++top) {
        const unsigned char* from = rows.data() + r->storageRow(top) * r->stride;
        auto* to = reinterpret_cast<QRgb*>(image.scanLine(static_cast<int>(top)));
        for (std::int64_t x = 0; x < r->width; ++x) {
            const std::uint32_t v = pixelAt(from, x, r->bits);
            to[x] = r->bits == 24 ? qRgb((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF) : paletteColour(info, v);
        }
    }
    // Image and header change together, and only once all rows are converted.
    m_image = std::move(image);
    m_info = info;
    storeRaster(m_info.bmiHeader, *r);
    return true;
}

std::vector<unsigned char> PictureLayer::readRows(BitmapInfo& info) const {
    if (m_image.isNull()) return {};
    info = m_info;
    const std::optional<Raster> r = rasterOfSize(m_image.width(), m_image.height(), info.bmiHeader.biBitCount);
    if (!r) return {};
    // A palette picture's colours back to their indices; of equal entries
    // the first, which shows the same colour.
    std::unordered_map<QRgb, std::uint32_t> indexOf;
    // Counting down lets the lowest index overwrite the others: with entries 0 and 5 both black,
    // black maps to 0.
    if (r->bits < 24)
        for (std::uint32_t i = (1u << r->bits); i-- > 0;) indexOf[paletteColour(info, i)] = i;
    // Bytes that no pixel covers, such as row padding, stay 0.
    std::vector<unsigned char> rows(static_cast<std::size_t>(r->bytes()), 0);
    for (std::int64_t top = 0; top < r->height; ++top) {
        const auto* from = reinterpret_cast<const QRgb*>(m_image.constScanLine(static_cast<int>(top)));
        unsigned char* to = rows.data() + r->storageRow(top) * r->stride;
        for (std::int64_t x = 0; x < r->width; ++x) {
            const QRgb c = from[x];
            // At 24 bits the mask removes the alpha byte that qRgb sets.
            setPixel(to, x, r->bits, r->bits == 24 ? c & 0xFFFFFF : indexOf[c]);
        }
    }
    return rows;
}

void PictureLayer::paint(QPainter& painter, QPoint origin) const {
    if (m_image.isNull()) return;
    const int w = m_image.width();
    const int h = m_image.height();
    const QColor fill = fromColorRef(m_paint.fillColour);
    // The right band also covers the corner. A 100 x 50 picture with fillers 20 and 10 gets a 20 x
    // 60 band here and a 100 x 10 band below.
    painter.fillRect(QRect(origin.x() + w, origin.y(), m_paint.fillRight, h + m_paint.fillBottom), fill);
    painter.fillRect(QRect(origin.x(), origin.y() + h, w, m_paint.fillBottom), fill);
    // Lies over the top of the bottom filler, so it must be drawn after it.
    if (m_paint.stripHeight > 0) painter.fillRect(QRect(origin.x(), origin.y() + h, w, m_paint.stripHeight), QColor(128, 255, 255));
    painter.drawImage(origin, m_image);
}

}  // namespace textview::ui

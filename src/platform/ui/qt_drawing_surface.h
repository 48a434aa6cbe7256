#pragma once
// The metafile player's raster over a QImage drawn with QPainter: white at
// the start, antialiased, texts in the face asked for (a CJK face stands in
// where the file's face is not installed, through Qt's font matching).

#include "platform/drawing_surface.h"

#include <QImage>
#include <QPainter>

#include <memory>

namespace platform {

class QtDrawingSurface : public DrawingSurface {
public:
    // Null when the image cannot be made (a size Qt refuses, no memory).
    static std::unique_ptr<QtDrawingSurface> make(int width, int height);
    QtDrawingSurface(QImage image);

    void drawPath(const DrawPath& path, const SurfaceBrush* fill, const SurfacePen* stroke, bool winding) override;
    double drawText(const SurfaceText& text) override;
    void drawBitmap(std::span<const unsigned char> rows, int width, int height, const RECT& source,
                    const DrawPoint dest[3]) override;
    void setClip(std::span<const DrawPath> clip) override;
    std::vector<unsigned char> rows24() const override;

private:
    QImage m_image;
    QPainter m_painter;
};

}  // namespace platform

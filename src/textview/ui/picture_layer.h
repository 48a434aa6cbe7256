#pragma once
// The text pane's display bitmap: a QImage made from the bottom-up rows of
// the shown picture (1, 4, 8 or 24 bits through its palette), painted over
// the rich-edit control's viewport at minus the scroll offsets, with the
// filler areas the model asks for.

#include "platform/bitmap_types.h"
#include "textview/image_window.h"

#include <QImage>

#include <span>
#include <vector>

class QPainter;

namespace textview::ui {

class PictureLayer {
public:
    // false when the rows do not describe a picture or it is too big for
    // one display bitmap.
    bool build(std::span<const unsigned char> rows, const BitmapInfo& info);
    // The shown pixels as bottom-up rows at the depth and palette the
    // picture was built from, which `info` receives; empty when none is
    // held.
    std::vector<unsigned char> readRows(BitmapInfo& info) const;
    void clear() { m_image = QImage(); }
    bool empty() const { return m_image.isNull(); }
    const QImage& image() const { return m_image; }
    void setPaint(const ImagePaint& paint) { m_paint = paint; }
    // Paints the picture with its top-left corner at `origin`.
    void paint(QPainter& painter, QPoint origin) const;

private:
    QImage m_image;
    BitmapInfo m_info;  // the header and palette the image was built from
    ImagePaint m_paint;
};

}  // namespace textview::ui

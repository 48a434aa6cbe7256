// The pane's raster for metafile playback: a QImage drawn with QPainter.
#include "platform/ui/qt_drawing_surface.h"
#include "textview/ui/pkd_view.h"

std::unique_ptr<platform::DrawingSurface> CPkdView::CreateDrawingSurface(int width, int height) {
    return platform::QtDrawingSurface::make(width, height);
}

#pragma once
// What the picture display asks of the pane's window: a display bitmap
// built from bottom-up rows, its paint at the scroll position with the
// filler areas around it, the window's width and the scroll positions in
// pixels. CPkdView implements it in Qt; the model stays Qt-free.

#include "codecs/image/picture.h"
#include "platform/bitmap_types.h"
#include "platform/drawing_surface.h"
#include "platform/print_dc.h"
#include "platform/win_types.h"

#include <memory>
#include <optional>
#include <span>
#include <vector>

namespace textview {

// One paint of the display bitmap: right of it a strip fillRight wide and
// below it one fillBottom high are filled with fillColour (to erase what a
// bigger previous picture covered); stripHeight rows under the bitmap are
// filled with RGB(128, 255, 255) to mark a first band.
struct ImagePaint {
    int fillRight = 0;
    int fillBottom = 0;
    COLORREF fillColour = 0;
    int stripHeight = 0;
};

// A picture the pane paints over its text: rows as `info` describes them,
// stretched into `rect` (pixels from the top-left of the text's first
// character).
struct OverlayPicture {
    RECT rect;
    codecs::image::PictureBits rows;
    BitmapInfo info;
};

// The frame rectangle drawn around the video area: its four edges (window
// pixels) in kFrameMarkColour, and where set a strip 5 pixels wide and as
// high as the rectangle 6 pixels left of it in `strip`, and a 5 by 5
// square at the same place in `square`.
struct FrameMark {
    RECT rect{};
    std::optional<COLORREF> strip;
    std::optional<COLORREF> square;
};
inline constexpr COLORREF kFrameMarkColour = RGB(255, 0, 128);

class ImageWindow {
public:
    virtual ~ImageWindow() = default;
    // Builds the display bitmap from rows as `info` describes them (1, 4,
    // 8 or 24 bits with its palette); false when it cannot be made, for a
    // size the window cannot hold.
    virtual bool CreateDisplayBitmap(std::span<const unsigned char> rows, const BitmapInfo& info) = 0;
    virtual bool HasDisplayBitmap() const = 0;
    // The display bitmap read back as rows at the depth it was built from:
    // `info` receives that header (its image size completed) and palette.
    // Empty without a display bitmap.
    virtual std::vector<unsigned char> ReadDisplayBitmap(BitmapInfo& info) const = 0;
    virtual void ReleaseDisplayBitmap() = 0;
    // Paints the display bitmap at minus the scroll offsets.
    virtual void PaintImage(const ImagePaint& paint) = 0;
    // The width of the window rectangle in pixels.
    virtual int WindowWidth() const = 0;
    virtual int ScrollPosition(bool vertical) const = 0;
    virtual void SetScrollPosition(bool vertical, int pos) = 0;
    // The display bitmap's size in pixels (0 by 0 without one), and the
    // bitmap stretched into `dest` on a printer page.
    virtual SIZE DisplayBitmapSize() const { return {0, 0}; }
    virtual void PrintDisplayBitmap(platform::PrintDC& dc, const RECT& dest) { (void)dc, (void)dest; }
    // A white raster of width × height pixels compatible with the window,
    // for the metafile player; null when it cannot be made.
    virtual std::unique_ptr<platform::DrawingSurface> CreateDrawingSurface(int width, int height) {
        (void)width, (void)height;
        return nullptr;
    }
    // The pictures painted over the text from now on (none: an empty list),
    // and the same on a printer page whose text starts at `origin` (device
    // units) with the pixels scaled from 96 dots an inch to the printer's.
    virtual void SetOverlayPictures(std::vector<OverlayPicture> pictures) { (void)pictures; }
    // The frame rectangle drawn from now on (none: nothing drawn).
    virtual void SetFrameMark(std::optional<FrameMark> mark) { (void)mark; }
    virtual void PrintOverlayPictures(platform::PrintDC& dc, POINT origin) { (void)dc, (void)origin; }
};

}  // namespace textview

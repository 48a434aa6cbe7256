// Metafiles in the text pane: the picture's size from the file (a
// placeable Windows metafile's box at about 96 pixels an inch, 100 × 60
// for a plain one, an enhanced metafile's frame on its reference device),
// the divisor for very large pictures and the Ctrl zoom, then the
// playback by our own readers onto the window's raster and the rows taken
// over as the document image (24 bits, bottom-up).
#include "codecs/image/bitmap_layout.h"
#include "codecs/image/emf_reader.h"
#include "codecs/image/picture.h"
#include "codecs/image/wmf_reader.h"
#include "doc/pkd_doc.h"
#include "platform/file.h"
#include "platform/message_box.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "textview/image_window.h"
#include "textview/text_pane_model.h"

#include <algorithm>
#include <cstdlib>
#include <new>
#include <optional>

namespace {

constexpr std::int64_t kHalvedAbove = 20000000, kEighthAbove = 40000000;
constexpr std::size_t kLargestMetafile = 256 << 20;
constexpr int kPlainWidth = 100, kPlainHeight = 60;
constexpr int kZoomNone = 5;
constexpr std::size_t kMetafileSlack = 10000;

struct MetafilePicture {
    bool enhanced = false;
    SIZE size;
    std::string_view records;  // a Windows metafile's from its 18-byte header
    RECT box{};                // its window until the records set one
};

// The Windows metafile's size: by the placeable box, 100 × 60 without one;
// an empty box takes the window extent the records set, as pixels.
MetafilePicture windowsMetafile(std::string_view file) {
    MetafilePicture m;
    const auto placeable = codecs::image::readPlaceableHeader(file);
    if (!placeable) {
        m.size = {kPlainWidth, kPlainHeight};
        m.records = file;
        m.box = {0, 0, kPlainWidth, kPlainHeight};
        return m;
    }
    m.records = file.substr(codecs::image::kPlaceableHeaderBytes);
    m.box = {placeable->left, placeable->top, placeable->right, placeable->bottom};
    const std::int64_t perInch = 10 * std::int64_t{placeable->unitsPerInch};
    if (perInch > 0) {
        m.size.cx = static_cast<int>((m.box.right - m.box.left) * 962LL / perInch);
        m.size.cy = static_cast<int>((m.box.bottom - m.box.top) * 962LL / perInch);
        if (m.size.cy < 2 && m.size.cx < 100) m.size.cy = 2;
    }
    if (m.size.cx <= 0 || m.size.cy <= 0) {
        const auto extent = codecs::image::wmfWindowExtent(m.records);
        m.size = extent ? SIZE{std::abs(static_cast<int>(extent->x)), std::abs(static_cast<int>(extent->y))}
                        : SIZE{kPlainWidth, kPlainHeight};
        m.box = {0, 0, static_cast<int>(extent ? extent->x : kPlainWidth), static_cast<int>(extent ? extent->y : kPlainHeight)};
    }
    return m;
}

// The enhanced metafile's frame in pixels of its reference device.
std::optional<SIZE> enhancedSize(std::string_view file) {
    const auto h = codecs::image::readEmfHeader(file);
    if (!h || h->deviceMillimetres.cx <= 0 || h->deviceMillimetres.cy <= 0) return std::nullopt;
    // In 64 bits, with the pixels a millimetre checked first: a frame and
    // device from outside may claim any 32-bit values.
    const auto side = [](std::int64_t from, std::int64_t to, std::int64_t mm, std::int64_t px) {
        const std::int64_t hundredths = (to - from) * 100 / mm;
        if (px < 0 || px > 1000000 || std::abs(hundredths) > (std::int64_t{1} << 40)) return 0;
        return static_cast<int>(std::clamp<std::int64_t>((hundredths * px + 5000) / 10000 + 1, 0, 1 << 30));
    };
    return SIZE{side(h->frame.left, h->frame.right, h->deviceMillimetres.cx, h->devicePixels.cx),
                side(h->frame.top, h->frame.bottom, h->deviceMillimetres.cy, h->devicePixels.cy)};
}

// Ctrl held: steps 6-8 enlarge a picture low enough, 4-1 shrink it.
bool ctrlZoom(SIZE& size, int step) {
    struct Zoom {
        int step, limit, times, divide;
    } constexpr kZooms[] = {{6, 1600, 2, 1}, {7, 800, 4, 1}, {8, 400, 8, 1},
                            {4, 0, 1, 2},    {3, 0, 1, 4},   {2, 0, 1, 8}, {1, 0, 1, 16}};
    for (const Zoom& z : kZooms) {
        if (z.step != step || (z.limit > 0 && size.cy >= z.limit)) continue;
        size.cx = size.cx * z.times / z.divide;
        size.cy = size.cy * z.times / z.divide;
        return true;
    }
    return false;
}

// The picture played onto a white raster of `size`, as 24-bit rows with
// their header; a raster that cannot be made is tried at half the height,
// whose rows then fill the picture's lower half (the rows above stay 0).
bool playInto(textview::ImageWindow& window, std::string_view file, const MetafilePicture& m, SIZE size,
              codecs::image::Picture& out) {
    auto surface = window.CreateDrawingSurface(size.cx, size.cy);
    int drawnHeight = size.cy;
    if (!surface) surface = window.CreateDrawingSurface(size.cx, drawnHeight = size.cy / 2);
    if (!surface) return false;
    if (m.enhanced) codecs::image::playEmf(file, *surface, size.cx, drawnHeight);
    else codecs::image::playWmf(m.records, m.box, *surface, size.cx, drawnHeight);
    const std::vector<unsigned char> rows = surface->rows24();
    std::copy(rows.begin(), rows.begin() + static_cast<long>(std::min(rows.size(), out.bits.size())), out.bits.begin());
    return true;
}

}  // namespace

bool TextPaneModel::RenderMetafile(const std::string& path, int) {
    m_control.ShowWaitCursor(true);
    const bool drawn = PlayMetafile(path);
    m_control.ShowWaitCursor(false);
    return drawn;
}

bool TextPaneModel::PlayMetafile(const std::string& path) {
    std::string file;
    if (platform::readWholeFile(path, file) != 0 || file.empty() || file.size() > kLargestMetafile) return false;
    MetafilePicture picture;
    if (path.size() >= 3 && path.compare(path.size() - 3, 3, "emf") == 0) {
        const auto size = enhancedSize(file);
        if (!size) return false;
        picture.enhanced = true;
        picture.size = *size;
    } else {
        picture = windowsMetafile(file);
        // What the system could not convert shows no picture.
        if (!codecs::image::hasWmfHeader(picture.records)) return false;
    }
    SIZE size = picture.size;
    size.cy = std::max(size.cy, 1);
    const std::int64_t area = std::int64_t{size.cx} * size.cy;
    compress_div = area > kEighthAbove ? 8 : area > kHalvedAbove ? 2 : 1;
    size.cx /= compress_div, size.cy /= compress_div;
    if (ctrl_held == 1 && ctrlZoom(size, zoom_step)) zoom_step = m_doc.img_zoom = kZoomNone;
    size.cx = std::max(size.cx, 1), size.cy = std::max(size.cy, 1);

    codecs::image::Picture out;
    BITMAPINFOHEADER& h = out.info.bmiHeader;
    h.biWidth = size.cx, h.biHeight = size.cy, h.biBitCount = 24;
    const std::int64_t bytes = std::int64_t{size.cy} * ((24LL * size.cx + 31) / 32) * 4;
    // A picture still past the halving limits after its divisor (a box
    // claiming millions of pixels a side) is refused as memory would be.
    const bool fits = std::int64_t{size.cx} * size.cy <= kEighthAbove;
    try {
        if (fits) out.bits.assign(static_cast<std::size_t>(bytes) + kMetafileSlack, 0);
    } catch (const std::bad_alloc&) {
        out.bits.clear();
    }
    if (out.bits.empty()) {
        if (m_doc.ui) m_doc.ui->messageBox(res::LoadStr(res::kStrMemory), "", platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return false;
    }
    h.biSizeImage = static_cast<DWORD>(bytes);
    if (!m_imageWindow || !playInto(*m_imageWindow, file, picture, size, out)) return false;
    m_doc.ReleaseImage();
    m_doc.TakeImage(std::move(out));
    return true;
}

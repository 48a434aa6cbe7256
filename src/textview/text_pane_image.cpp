// The picture display of the text pane: DrawImage takes the pane's copy of
// the document image through the transform pipeline (image_transform.h)
// into a display bitmap of the window (image_window.h) and paints it at
// the scroll position; the control holds a filler text of blanks and line
// breaks so that its scroll bars span the picture. Each draw allocates its
// two buffers and frees them again; a picture too big for one display
// bitmap is shown in bands.
#include "codecs/image/bitmap_layout.h"
#include "convert/file_kind.h"
#include "doc/doc_state.h"
#include "doc/pkd_doc.h"
#include "platform/message_box.h"
#include "platform/status_pane.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "textview/text_pane_model.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <new>
#include <utility>

namespace {

constexpr std::int64_t kOutputSpare = 100000;
constexpr std::int64_t kWorkSpare = 910000;
constexpr int kFirstDrawTimerMs = 10;
constexpr int kRepaintTimerMs = 1000;
constexpr int kEarlyTimer = 5;
constexpr int kEarlyTimerMs = 100;
constexpr int kBandStep = 400;
constexpr int kBandTries = 20;
constexpr int kBandedDivisor = 99;
constexpr int kFirstBandStripAbove = 1000;
constexpr int kFirstBandStrip = 200;
constexpr int kFixedPitch = 1;
constexpr int kFillerLineTwips = 300;  // 20 pixels at 96 dots an inch
constexpr int kExactSpacing = 4;
constexpr const char* kWideBlank = "\x81\x40";  // "　" in Shift-JIS

// The multiple of the rows that enlargement by the step writes.
std::int64_t enlargedRows(int step) {
    const std::int64_t m = textview::enlargeFactor(step);
    return m * m;
}

// The extent of the filler right of or below a picture: what the previous
// one covered beyond it, plus 50, within 200 and 1000 pixels.
int fillExtent(int previous, int current) { return std::clamp(previous - current + 50, 200, 1000); }

}  // namespace

textview::ImageSwitches TextPaneModel::CurrentImageSwitches() const {
    textview::ImageSwitches s;
    s.img_zoom = std::clamp(zoom_step, 1, 9);
    s.img_zoom_fine = zoom_fine;
    s.img_rotate = ((m_doc.img_rotate % 4) + 4) % 4;
    s.img_o_flag = m_doc.img_o_flag ? 1 : 0;
    s.img_flip_ud = mirror_v;
    s.jpeg_cmyk = m_doc.jpeg_cmyk;
    // The vertical-rules switch of a picture is its negative display.
    s.img_effects = m_doc.img_state.rule != 0 ? 1 : 0;
    s.img_invert = s.img_effects;
    return s;
}

void TextPaneModel::RedrawAsContent(int mode) {
    CPkdDoc& d = m_doc;
    // The pane's display settings stand in for the document's while the
    // path is opened again; a second swap gives the document its own back.
    int* fields[] = {&d.src_view, &d.doc_kind, &d.tblsiz, &d.txtsiz, &d.vrule, &d.wrap, &d.alt_font};
    int values[] = {view_sub_mode, view_kind, tbl_size, txt_size, view_vrule, view_wrap, alt_font};
    const auto swapAll = [&] {
        for (std::size_t i = 0; i < std::size(fields); ++i) std::swap(*fields[i], values[i]);
    };
    swapAll();
    d.doc_state = doc::kDocReopening;
    if (mode == 0 || mode == 5) d.OpenFileByType(shown_path, 0);
    d.doc_state = doc::kDocFileShown;
    swapAll();
    const std::string tail = shown_path.size() >= 10 ? shown_path.substr(shown_path.size() - 10) : std::string();
    if (tail.rfind("pdftmp.", 0) == 0 && zoom_step < 6) d.img_zoom = zoom_step;
}

void TextPaneModel::FitImageToWindow(int mode, const BITMAPINFOHEADER& h) {
    if (view_wrap <= 0 || !m_imageWindow) return;
    const int extent = (m_doc.img_rotate % 2 != 0) ? h.biHeight : h.biWidth;
    const int width = m_imageWindow->WindowWidth();
    textview::ZoomStep zoom;
    if (view_wrap == 1) zoom = textview::fitZoom(width, extent);
    zoom_step = zoom.step;
    zoom_fine = zoom.fine;
    if (mode == 3) {
        m_doc.img_zoom = zoom.step;
        m_doc.img_zoom_fine = zoom.fine;
    }
    if (view_wrap > 1) {
        view_wrap = 0;
        m_doc.wrap = 0;
    }
}

void TextPaneModel::DrawImage(int mode) {
    if (!convert::isPictureBlockKind(view_kind) || dib_bits_cap <= 3 || mode == 5) {
        RedrawAsContent(mode);
        return;
    }
    const int keptH = m_imageWindow ? m_imageWindow->ScrollPosition(false) : scroll_h;
    const int keptV = m_imageWindow ? m_imageWindow->ScrollPosition(true) : scroll_v;
    textview::ImageSwitches s = CurrentImageSwitches();
    if (s.img_invert != 1) s.img_effects = 0;
    s.img_transform = textview::transformsPicture(s) ? 1 : 0;

    // The working header, a copy of the pane's untouched one.
    BitmapInfo info;
    std::memcpy(&info, dib_info.data(), std::min(dib_info.size(), sizeof info));
    BITMAPINFOHEADER& h = info.bmiHeader;
    const int bits = h.biBitCount;
    if (bits <= 8 && h.biClrUsed == 0) h.biClrUsed = bits == 8 ? 256 : bits == 4 ? 16 : 2;
    const std::int64_t stride = codecs::image::rowStride(h.biWidth, bits);
    const std::int64_t rows = std::max<std::int64_t>(h.biHeight, 0) * stride;
    if (h.biSizeImage == 0) h.biSizeImage = static_cast<DWORD>(std::min<std::int64_t>(rows, 0xFFFFFFFF));
    FitImageToWindow(mode, h);
    s.img_zoom = std::clamp(zoom_step, 1, 9);
    s.img_zoom_fine = zoom_fine;

    // Buffer sizes: the rows as the step makes them plus a spare, never
    // less than the source; bounded by the data limit, which the pipeline
    // cuts every result to.
    const std::int64_t source = std::min<std::int64_t>(dib_bits_cap, static_cast<std::int64_t>(dib_bits.size()));
    // The limits the settings give; before they are read, their defaults.
    textview::ImageLimits limits;
    if (m_doc.bmpfile > 0) limits.fileBytes = m_doc.bmpfile;
    if (m_doc.bmpdata > 0) limits.dataBytes = m_doc.bmpdata;
    const std::int64_t limit = limits.dataBytes;
    std::int64_t outSize = std::min(rows, limit) * enlargedRows(s.img_zoom) + kOutputSpare;
    outSize = std::max(outSize, source);
    const bool fine = s.img_zoom_fine > 0;
    const bool convert = bits == 16 || s.jpeg_cmyk > 0 || (bits < 24 && fine);
    if (convert) {
        outSize = outSize * 24 / std::max(bits, 1);
        s.img_transform = 1;
    }
    s.img_expand = convert || bits == 32 ? 1 : 0;
    if (s.img_expand && fine) s.img_effects = 1;
    outSize = std::min(outSize, std::max(limit, source) + kOutputSpare);
    const std::int64_t work = ((convert || s.img_transform) && outSize > source ? outSize : source) + kWorkSpare;

    std::vector<unsigned char> out, workBuf;
    try {
        out.resize(static_cast<std::size_t>(outSize));
        workBuf.resize(static_cast<std::size_t>(work));
    } catch (const std::bad_alloc&) {
        if (m_doc.ui) m_doc.ui->messageBox(res::LoadStr(res::kStrMemory), "", platform::MB_OK | platform::MB_ICONEXCLAMATION);
        return;
    }
    const bool pending = s.img_expand || s.img_transform || s.img_zoom != 5 || s.img_effects || fine || s.jpeg_cmyk;
    std::int64_t made = 0;
    textview::TransformOutcome outcome;
    if (!pending) {
        // Rows the pane does not hold (cut at the data limit when taken
        // over) are cut from the picture, not shown from beyond its bytes.
        if (rows > source && stride > 0) {
            h.biHeight = static_cast<std::int32_t>(source / stride);
            h.biSizeImage = static_cast<DWORD>(h.biHeight * stride);
            outcome.outOver = true;
        }
        made = std::min<std::int64_t>(source, static_cast<std::int64_t>(h.biHeight) * stride);
        std::memcpy(out.data(), dib_bits.data(), static_cast<std::size_t>(made));
    } else {
        std::memcpy(workBuf.data(), dib_bits.data(), static_cast<std::size_t>(source));
        outcome = textview::TransformImage(workBuf, out, info, s, source, limits);
        made = outcome.size;
        if (made == 0) return;
    }
    image_status = {h.biWidth, h.biHeight, h.biBitCount, {s.img_zoom, s.img_zoom_fine}, s.img_rotate,
                    view_kind == convert::kKindBmp && source + codecs::image::headerBytes(h) + codecs::image::kFileHeaderSize >= limits.fileBytes,
                    outcome.fileOver, outcome.outOver, compress_div};
    ShowImageStatus(pending && mode != 3 ? 1 : 0);

    if (mode == 9) LockRedraw();
    BlitImage(mode == 3 ? 0 : 3, std::span<const unsigned char>(out.data(), static_cast<std::size_t>(made)), info);
    if (mode == 9) {
        if (m_imageWindow) {
            if (m_imageWindow->ScrollPosition(true) != keptV) m_imageWindow->SetScrollPosition(true, keptV);
            if (m_imageWindow->ScrollPosition(false) != keptH) m_imageWindow->SetScrollPosition(false, keptH);
        }
        scroll_h = keptH;
        scroll_v = keptV;
        UnlockRedraw();
    }
    m_control.SetTimer(timer_base + 2, kFirstDrawTimerMs);
}

void TextPaneModel::ShowImageStatus(int zoomFirst) {
    if (macro_view || m_doc.macro_state != 0 || m_pickRedraw || !m_doc.ui) return;
    m_doc.ui->setStatusText(platform::kPaneMessage, textview::imageStatusText(image_status, zoomFirst != 0));
}

std::string TextPaneModel::FillerEnd() const { return m_doc.ascii_fixed ? "." : kWideBlank; }

std::string TextPaneModel::FillerLine(int width, int extra) const {
    const bool fixedPitch = (char_format.pitchAndFamily & 3) == kFixedPitch;
    const int blanks = std::max(width, 0) / (fixedPitch ? 8 : 4) + extra;
    return std::string(static_cast<std::size_t>(blanks), ' ') + FillerEnd();
}

void TextPaneModel::WriteImageFiller(const BITMAPINFOHEADER& h, bool first) {
    std::string filler = FillerLine(h.biWidth, 3);
    for (int i = 0; i < std::max(h.biHeight, 0) / 20 + 2; ++i) filler += "\r\n";
    filler += FillerEnd();
    if (first) m_control.SetWrapToWindow(false);
    m_control.SetWindowText(filler);
    // Lines of exactly 20 pixels, whatever the font, so that the line
    // breaks span the picture's height.
    textview::ParagraphFormat lines;
    lines.setTabs = false;
    lines.lineSpacingTwips = kFillerLineTwips;
    lines.lineSpacingRule = kExactSpacing;
    m_control.SetSel(0, -1);
    m_control.SetParagraphFormat(lines);
    // The filler is no edit of the user's: no save question for it.
    m_control.SetModify(false);
    m_control.SetSel(0, 0);
    scroll_h = scroll_v = 0;
    if (m_imageWindow) {
        m_imageWindow->SetScrollPosition(true, 0);
        m_imageWindow->SetScrollPosition(false, 0);
    }
}

bool TextPaneModel::ShowImageBand(std::span<const unsigned char> bits, const BitmapInfo& info, int& shownRows) {
    const int height = info.bmiHeader.biHeight;
    const std::int64_t stride = codecs::image::rowStride(info.bmiHeader.biWidth, info.bmiHeader.biBitCount);
    int band = height;
    for (int attempt = 0; attempt < kBandTries; ++attempt) {
        band = band / kBandStep * kBandStep - kBandStep;
        if (band < 1) return false;
        const int lastBand = (height - 1) / band;
        band_index = std::clamp(band_index, 0, lastBand);
        const int top = band_index * band;
        const int bottom = band_index == lastBand ? height : top + band;
        // Bottom-up storage: the band's rows start at the storage row of
        // its bottom row.
        BitmapInfo part = info;
        part.bmiHeader.biHeight = bottom - top;
        part.bmiHeader.biSizeImage = static_cast<DWORD>((bottom - top) * stride);
        const std::size_t from = static_cast<std::size_t>((height - bottom) * stride);
        if (!m_imageWindow->CreateDisplayBitmap(bits.subspan(from, part.bmiHeader.biSizeImage), part)) continue;
        shownRows = bottom - top;
        compress_div = kBandedDivisor;
        char lines[64];
        std::snprintf(lines, sizeof lines, "(%d - %d)lines of ", top + 1, bottom);
        if (!macro_view && m_doc.macro_state == 0 && m_doc.ui)
            m_doc.ui->setStatusText(platform::kPaneMessage, lines + textview::imageStatusText(image_status, false) +
                                                     "  (Push Ctrl+PageUp/Dn to move)");
        return true;
    }
    return false;
}

void TextPaneModel::BlitImage(int how, std::span<const unsigned char> bits, const BitmapInfo& info) {
    const BITMAPINFOHEADER& h = info.bmiHeader;
    if (how == 0) band_index = 0;
    if (dib_bits_cap <= 0 || !m_imageWindow) return;
    const bool sizeChanged = h.biWidth != prev_img_w || h.biHeight != prev_img_h;
    const bool intoText = PicksPicture();
    if (!intoText && (sizeChanged || how == 0 || !macro_view)) WriteImageFiller(h, how == 0);

    int shownRows = h.biHeight;
    m_imageWindow->ReleaseDisplayBitmap();
    const bool whole = m_imageWindow->CreateDisplayBitmap(bits, info);
    if (!whole && !ShowImageBand(bits, info, shownRows)) {
        ShowMessageForPicture(res::kStrPictureTooLarge);
        return;
    }
    dib_bitmap = true;
    timer_enabled = 1;
    image_paint.fillRight = fillExtent(prev_img_w, h.biWidth);
    image_paint.fillBottom = fillExtent(prev_img_h, shownRows);
    image_paint.fillColour = m_doc.tx_back;
    image_paint.stripHeight = !whole && band_index == 0 && shownRows > kFirstBandStripAbove ? kFirstBandStrip : 0;
    // The display bitmap stays for printing; in the pick mode the control
    // shows the picture itself.
    if (intoText) PasteImageIntoText(bits, info);
    else m_imageWindow->PaintImage(image_paint);
    prev_img_w = h.biWidth;
    prev_img_h = h.biHeight;
    if (how == 0) AfterFirstImageDisplay();
}

void TextPaneModel::BlitImage(int how) {
    if (how == 0 || how == 3) return;  // a new bitmap comes only from DrawImage
    if (m_imageWindow && m_imageWindow->HasDisplayBitmap()) m_imageWindow->PaintImage(image_paint);
}

void TextPaneModel::AfterFirstImageDisplay() {
    PaintOverlays(3);
    if (timer_base != 0) m_control.SetTimer(timer_base + 2, kRepaintTimerMs);
    else m_control.SetTimer(kEarlyTimer, kEarlyTimerMs);
    if (turn_code >= 10) {
        const int v = turn_code / 100 * 100;
        const int hpos = turn_code / 10 % 10 * 100;
        if (v > 0) m_imageWindow->SetScrollPosition(true, v);
        if (hpos > 0) m_imageWindow->SetScrollPosition(false, hpos);
    }
    if (m_doc.macro_state > 9) {
        m_doc.macro_state -= 10;
        if (m_doc.macro_state != 3) std::fill(m_doc.macro_vals, m_doc.macro_vals + 4, 0);
    }
}

void TextPaneModel::ShowMessageForPicture(int id) {
    if (m_imageWindow) m_imageWindow->ReleaseDisplayBitmap();
    dib_bitmap = false;
    timer_enabled = 0;
    m_control.SetWindowText(res::LoadStr(id));
    m_control.SetModify(false);
    m_control.KillTimer(timer_base + 2);
}

void TextPaneModel::ShowPictureNotShownYet() {
    dib_bits.assign(1000, 0);
    dib_bits_cap = 0;
    ShowMessageForPicture(res::kStrPictureNotShownYet);
}

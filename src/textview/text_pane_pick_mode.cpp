// The pane's pick mode. A picture is then no longer painted over the
// control: it is put into the control's text as one picture at its start
// (its display bitmap is kept for printing), and a click at (16, 16), made
// through the window's own mouse handling, selects it, so that the
// control's copy carries it to the clipboard, where the shown-picture save
// takes it from. Printing switches the mode on for a picture and off when
// the job or the preview ends. Other content only notes the print-range
// pick.
#include "codecs/image/bitmap_layout.h"
#include "convert/file_kind.h"
#include "doc/pkd_doc.h"
#include "textview/packed_dib.h"
#include "textview/text_pane_model.h"

#include <algorithm>

namespace {

// Taller pictures go into the text with their top rows only.
constexpr int kPastedRows = 3800;
constexpr std::int32_t kPastedPixelsPerMetre = 3780;  // 96 dots an inch
constexpr int kPastedTimerMs = 10;
constexpr POINT kPickClick{16, 16};

}  // namespace

bool TextPaneModel::PicksPicture() const {
    return pick_mode >= kPickPicture && pick_mode <= kPickForPrint && convert::isPictureBlockKind(view_kind);
}

void TextPaneModel::TogglePickMode() {
    if (!convert::isPictureBlockKind(view_kind)) {
        pick_mode = pick_mode == kPickNone ? kPickPrintRange : kPickNone;
        return;
    }
    pick_mode = pick_mode == kPickNone ? kPickPicture : kPickNone;
    // The same picture again: the message pane keeps what it shows (the
    // page map of the print that ends the pick mode).
    m_pickRedraw = true;
    DrawImage(9);
    m_pickRedraw = false;
    if (pick_mode == kPickPicture) m_control.SimulateLeftClick(kPickClick);
}

void TextPaneModel::PasteImageIntoText(std::span<const unsigned char> bits, const BitmapInfo& info) {
    timer_enabled = 0;
    const BITMAPINFOHEADER& h = info.bmiHeader;
    const std::int64_t stride = codecs::image::rowStride(h.biWidth, h.biBitCount);
    if (stride <= 0 || h.biHeight <= 0 || static_cast<std::int64_t>(bits.size()) < stride * h.biHeight) return;
    // Bottom-up rows: the top ones are stored last.
    const int rows = std::min(h.biHeight, kPastedRows);
    BitmapInfo part = info;
    part.bmiHeader.biSize = codecs::image::kHeaderSize;
    part.bmiHeader.biHeight = rows;
    part.bmiHeader.biSizeImage = static_cast<DWORD>(rows * stride);
    part.bmiHeader.biXPelsPerMeter = part.bmiHeader.biYPelsPerMeter = kPastedPixelsPerMetre;
    const auto top = bits.subspan(static_cast<std::size_t>((h.biHeight - rows) * stride), part.bmiHeader.biSizeImage);

    LockRedraw();
    m_control.SetWrapToWindow(false);
    m_control.SetWindowText("\r\n\r\n " + FillerLine(h.biWidth, 2));
    m_control.SetSel(0, 0);
    m_control.InsertDib(textview::packDib(part, top));
    m_control.EmptyUndoBuffer();
    m_control.SetSel(0, 0);
    UnlockRedraw();
    m_doc.img_refresh = 2;
    scroll_h = scroll_v = 0;
    if (m_imageWindow) {
        m_imageWindow->SetScrollPosition(true, 0);
        m_imageWindow->SetScrollPosition(false, 0);
    }
    m_control.SetModify(false);
    timer_enabled = 2;
    m_control.SetTimer(timer_base + 2, kPastedTimerMs);
}

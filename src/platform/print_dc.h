#pragma once
// Printing as the system's print code sees it, without Qt: the framework's
// per-job print information (CPrintInfo), a printer's device context in
// device units (the capabilities, solid fills, a point font, text in a
// band) and the view's part of a job in
// the framework's order. platform/ui/print_job.h runs a job over QPrinter
// and QPainter, for printing and for the preview alike, so both paint the
// same pages. Texts are Shift-JIS.

#include "platform/win_types.h"

#include <string_view>

namespace platform {

// One print job: the page being printed, whether it is a preview, and the
// range the print dialog gave. Lowering the last page to the current one
// ends the job after this page; 0xFFFF leaves it open.
struct CPrintInfo {
    static constexpr unsigned kOpenEnd = 0xFFFF;
    bool m_bPreview = false;
    bool m_bContinuePrinting = true;
    unsigned m_nCurPage = 1;
    unsigned m_nFromPage = 1;
    unsigned m_nToPage = kOpenEnd;
    unsigned GetFromPage() const { return m_nFromPage; }
    unsigned GetToPage() const { return m_nToPage; }
    void SetToPage(unsigned page) { m_nToPage = page; }
};

// GetDeviceCaps indexes.
enum DeviceCap : int {
    LOGPIXELSX = 88,
    LOGPIXELSY = 90,
    PHYSICALWIDTH = 110,
    PHYSICALHEIGHT = 111,
    PHYSICALOFFSETX = 112,
    PHYSICALOFFSETY = 113,
};

// DrawText formats.
constexpr unsigned DT_LEFT = 0x00;
constexpr unsigned DT_CENTER = 0x01;
constexpr unsigned DT_RIGHT = 0x02;
constexpr unsigned DT_TOP = 0x00;
constexpr unsigned DT_BOTTOM = 0x08;
constexpr unsigned DT_SINGLELINE = 0x20;

class PrintDC {
public:
    virtual ~PrintDC() = default;
    virtual int GetDeviceCaps(int index) const = 0;
    virtual void FillSolidRect(const RECT& rect, COLORREF color) = 0;
    // A font of the face (Shift-JIS) and size in tenths of a point for the
    // texts drawn next; its height in device units.
    virtual void SelectPointFont(std::string_view faceSjis, int tenthsOfPoint) = 0;
    virtual int FontHeight() const = 0;
    virtual void DrawText(std::string_view sjis, const RECT& rect, unsigned format) = 0;
};

// The view's part of a job. OnPreparePrinting runs before the print dialog
// (false: no job); PrintCancelled when the dialog was cancelled; then
// OnBeginPrinting, and per page OnPrepareDC (which may stop the job) and
// OnPrint; OnEndPrinting after the last page; OnEndPrintPreview when a
// preview window closes, with the page it showed last.
class PrintClient {
public:
    virtual ~PrintClient() = default;
    virtual bool OnPreparePrinting(CPrintInfo& info) = 0;
    virtual void PrintCancelled() = 0;
    virtual void OnBeginPrinting(PrintDC& dc, CPrintInfo& info) = 0;
    virtual void OnPrepareDC(PrintDC& dc, CPrintInfo& info) = 0;
    virtual void OnPrint(PrintDC& dc, CPrintInfo& info) = 0;
    virtual void OnEndPrinting(PrintDC& dc, CPrintInfo& info) = 0;
    virtual void OnEndPrintPreview(CPrintInfo& info) = 0;
};

}  // namespace platform

#pragma once
// Print jobs over Qt's print support: the printer's device context for the
// system's print code (platform/print_dc.h) over a QPainter on a QPrinter,
// and the framework's page loop, which the print command and the preview
// window both run, so that a preview shows exactly the pages a print
// makes. The printer works on the whole paper (full page): device
// coordinates start at the paper's top-left corner and the printing offset
// is 0.

#include "platform/print_dc.h"

#include <QFont>

#include <functional>

class QPainter;
class QPrinter;
class QWidget;

namespace platform::ui {

class PrinterDC : public platform::PrintDC {
public:
    PrinterDC(QPainter& painter, QPrinter& printer) : m_painter(painter), m_printer(printer) {}
    int GetDeviceCaps(int index) const override;
    void FillSolidRect(const RECT& rect, COLORREF color) override;
    void SelectPointFont(std::string_view faceSjis, int tenthsOfPoint) override;
    int FontHeight() const override;
    void DrawText(std::string_view sjis, const RECT& rect, unsigned format) override;
    QPainter& painter() { return m_painter; }

private:
    QPainter& m_painter;
    QPrinter& m_printer;
    QFont m_font;
};

// The framework's job on `printer` after its print dialog: begin, then
// from the first page each page the client lets through, then the end.
// The pages painted; 0 when the printer could not be opened.
int PrintPages(QPrinter& printer, platform::PrintClient& client, platform::CPrintInfo& info);

// How the print command asks for the printer (the print dialog, by
// default) and how a preview window is shown (modal, by default); tests
// put their own answers in.
struct PrintDialogs {
    std::function<bool(QPrinter&, QWidget*)> askPrinter;
    std::function<void(QWidget& preview)> showPreview;
};

// The print command: the client's preparation, the print dialog, the
// pages. The preview: the same preparation, then a preview window over
// the printer whose pages are painted by PrintPages; its last shown page
// goes to OnEndPrintPreview.
void RunPrint(QPrinter& printer, platform::PrintClient& client, const PrintDialogs& dialogs, QWidget* parent);
void RunPrintPreview(QPrinter& printer, platform::PrintClient& client, const PrintDialogs& dialogs, QWidget* parent);

}  // namespace platform::ui

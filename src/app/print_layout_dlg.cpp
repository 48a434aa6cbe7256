/*
 * Exchanges the margins, header and footer texts, page numbers and shifts with the template's
 * controls, and lets small buttons step four of the numbers. A step changes the member and its
 * edit together, while typed values reach the members through DoDataExchange. The paper line is
 * derived rather than entered: it is rebuilt from a printer's page layout at each exchange and
 * after the printer setup command has been routed to the main frame.
 */
#include "app/print_layout_dlg.h"

#include "app/main_frame.h"
#include "platform/ui/command_router.h"
#include "res/command_ids.h"
#include "res/dialog_table.h"

#include <QPageLayout>
#include <QPageSize>
#include <QPrinter>

namespace {

// Pairs a Windows paper code with the bytes shown for it; PaperText searches the table linearly,
// so its order is free but each code should appear once.
struct PaperName {
    int code;
    const char* name;  // Shift-JIS
};

// Windows paper codes (DMPAPER_...) with names; 43 is the postcard.
constexpr PaperName kPapers[] = {
    {8, "A3"}, {9, "A4"}, {11, "A5"}, {66, "A2"}, {70, "A6"}, {259, "B3"}, {12, "B4"}, {13, "B5"},
    {1, "Letter"}, {5, "Legal"}, {3, "Tabloid"}, {7, "Executive"}, {43, "\x97\x74\x8F\x91"},
};

constexpr char kLandscape[] = " \x89\xA1";  // " 横"
constexpr char kPortrait[] = " \x8F\x63";   // " 縦"

}  // namespace

CPrintLayoutDlg::CPrintLayoutDlg(QWidget* parent) : TemplateDialog(res::kDlgPrintLayout, parent) {}

// Starts with the numeric fallback and overwrites it when the table knows the code: 9 in portrait
// gives "A4" plus the portrait suffix, while an unlisted 300 gives "No=300" plus the suffix.
std::string CPrintLayoutDlg::PaperText(int paperCode, bool landscape) {
    std::string text = "No=" + std::to_string(paperCode);
    for (const PaperName& p : kPapers)
        if (p.code == paperCode) text = p.name;
    return text + (landscape ? kLandscape : kPortrait);
}

std::string CPrintLayoutDlg::GetPaperText() {
    const QPrinter printer;
    const QPageLayout layout = printer.pageLayout();
    return PaperText(layout.pageSize().windowsId(), layout.orientation() == QPageLayout::Landscape);
}

void CPrintLayoutDlg::DoDataExchange(DataExchange& dx) {
    dx.Text(1020, m_headerCentre);
    dx.Text(1028, m_headerLeft);
    dx.Text(1025, m_headerRight);
    dx.Text(1026, m_footerCentre);
    dx.Text(1029, m_footerLeft);
    dx.Text(1027, m_footerRight);
    dx.Int(1018, m_top);
    dx.Int(1019, m_bottom);
    dx.Int(1016, m_left);
    dx.Int(1017, m_right);
    // The range check follows the Int exchange of the same control, so it tests the number just
    // read.
    dx.MinMax(1017, m_right, 0, 999);
    dx.Int(1021, m_footerHeight);
    dx.Int(1022, m_headerHeight);
    dx.Int(1023, m_fontSize);
    dx.Int(1193, m_pageX);
    dx.Int(1187, m_shiftX);
    dx.MinMax(1187, m_shiftX, -49999, 49999);
    dx.Int(1190, m_shiftY);
    dx.MinMax(1190, m_shiftY, -49999, 49999);
    dx.Int(1191, m_pageY);
    m_paper = GetPaperText();
    dx.Text(1030, m_paper);
}

void CPrintLayoutDlg::Step(int id, int& value, int delta, bool atLeastOne) {
    value += delta;
    // The floor applies only to downward page steps: 1 minus 1 gives 0, which is put back to 1.
    // The shifts pass false because they may go negative.
    if (atLeastOne && value < 1) value = 1;
    SetDlgItemText(id, std::to_string(value));
}

void CPrintLayoutDlg::OnCommand(int id) {
    switch (id) {
    case 1186: Step(1193, m_pageX, 1, false); break;
    case 1185: Step(1193, m_pageX, -1, true); break;
    case 1189: Step(1191, m_pageY, 1, false); break;
    case 1188: Step(1191, m_pageY, -1, true); break;
    case 1202: Step(1187, m_shiftX, 1, false); break;
    case 1201: Step(1187, m_shiftX, -1, false); break;
    case 1196: Step(1190, m_shiftY, 1, false); break;
    case 1192: Step(1190, m_shiftY, -1, false); break;
    case 1200:
        m_shiftX = m_shiftY = 0;
        SetDlgItemText(1187, "0");
        SetDlgItemText(1190, "0");
        break;
    case 1184:
        // With a parent that is not a CMainFrame the cast gives null, and the button only
        // refreshes the paper text.
        if (auto* frame = qobject_cast<CMainFrame*>(parentWidget())) frame->router().route(res::kCmdFilePrintSetup);
        m_paper = GetPaperText();
        SetDlgItemText(1030, m_paper);
        break;
    default: break;
    }
}

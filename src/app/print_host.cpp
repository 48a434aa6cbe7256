/*
 * Connects the text pane's printing to its dialogs. The layout dialog works on copies of the
 * caller's fields, while printing and preview both pass the one m_printer, the same dialogs and
 * the same parent window to the platform's print functions.
 */
#include "app/print_host.h"

#include "app/print_layout_dlg.h"
#include "platform/message_box.h"

// Each value is copied twice, into the dialog before it opens and back after OK, so a new field
// needs both lines. Any other result leaves `f` as it was.
bool CPrintHost::AskPrintLayout(textview::PrintLayoutFields& f) {
    CPrintLayoutDlg dlg(m_parent);
    dlg.m_top = f.top, dlg.m_bottom = f.bottom, dlg.m_left = f.left, dlg.m_right = f.right;
    dlg.m_headerHeight = f.headerHeight, dlg.m_footerHeight = f.footerHeight, dlg.m_fontSize = f.point;
    dlg.m_headerLeft = f.headLeft, dlg.m_headerCentre = f.headCentre, dlg.m_headerRight = f.headRight;
    dlg.m_footerLeft = f.footLeft, dlg.m_footerCentre = f.footCentre, dlg.m_footerRight = f.footRight;
    dlg.m_pageX = f.pageX, dlg.m_pageY = f.pageY, dlg.m_shiftX = f.shiftX, dlg.m_shiftY = f.shiftY;
    if (dlg.DoModal() != platform::IDOK) return false;
    f.top = dlg.m_top, f.bottom = dlg.m_bottom, f.left = dlg.m_left, f.right = dlg.m_right;
    f.headerHeight = dlg.m_headerHeight, f.footerHeight = dlg.m_footerHeight, f.point = dlg.m_fontSize;
    f.headLeft = dlg.m_headerLeft, f.headCentre = dlg.m_headerCentre, f.headRight = dlg.m_headerRight;
    f.footLeft = dlg.m_footerLeft, f.footCentre = dlg.m_footerCentre, f.footRight = dlg.m_footerRight;
    f.pageX = dlg.m_pageX, f.pageY = dlg.m_pageY, f.shiftX = dlg.m_shiftX, f.shiftY = dlg.m_shiftY;
    return true;
}

void CPrintHost::Print(platform::PrintClient& client) { platform::ui::RunPrint(m_printer, client, dialogs, m_parent); }

void CPrintHost::PrintPreview(platform::PrintClient& client) {
    platform::ui::RunPrintPreview(m_printer, client, dialogs, m_parent);
}

#include "filelist/ui/flist_view.h"

#include "doc/pkd_doc.h"
#include "platform/ui/ui_font.h"

namespace {

// Colours while the display settings are not read yet.
constexpr COLORREF kDefaultBack = RGB(216, 216, 216);
constexpr COLORREF kDefaultTitle = RGB(160, 160, 208);

}  // namespace

CFlistView::CFlistView(CPkdDoc& doc, int paneId, QWidget* parent)
    : View(parent), m_doc(doc), m_model(doc, paneId) {
    m_model.AttachWindow(this);
    m_doc.AddView(this);
}

CFlistView::~CFlistView() {
    m_doc.RemoveView(this);
    m_model.AttachWindow(nullptr);
}

int CFlistView::Side() const { return GetDlgCtrlID() == m_doc.list2_pane_id ? 2 : 1; }

void CFlistView::OnUpdate() {
    m_model.OnUpdate();
    if (m_doc.update_mode > 1) Invalidate();
}

void CFlistView::OnActivateView(BOOL activate) { m_model.OnActivateView(activate); }

void CFlistView::OnSize(unsigned nType, int cx, int cy) { m_model.OnSize(nType, cx, cy); }

void CFlistView::OnKeyDown(unsigned nChar, unsigned nRepCnt, unsigned nFlags) {
    m_model.OnKeyDown(nChar, nRepCnt, nFlags);
}

void CFlistView::OnLButtonDown(unsigned nFlags, POINT point) { m_model.OnLButtonDown(nFlags, point); }

BOOL CFlistView::OnMouseWheel(unsigned nFlags, short zDelta, POINT point) {
    return m_model.OnMouseWheel(nFlags, zDelta, point);
}

void CFlistView::OnDraw(platform::ui::DeviceContext& dc) {
    const bool loaded = m_doc.settings_loaded != 0;
    const RECT client = GetClientRect();
    dc.FillSolidRect(client, loaded ? m_doc.flback : kDefaultBack);
    const int titleHeight = m_doc.sttlht > 0 ? m_doc.sttlht + 4 : 16;
    dc.FillSolidRect({0, 0, client.right, titleHeight}, loaded ? m_doc.ontitle : kDefaultTitle);
    dc.SelectFont(platform::ui::japaneseUiFont(9));
    dc.SetBkMode(platform::ui::TRANSPARENT);
    dc.SetTextColor(loaded ? m_doc.txchar : RGB(0, 0, 0));
    const std::string& folder = Side() == 1 ? m_doc.cur_dir_1 : m_doc.cur_dir_2;
    dc.TextOut(4, 2, folder);
}

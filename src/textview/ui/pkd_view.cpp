#include "textview/ui/pkd_view.h"

#include "doc/pkd_doc.h"

CPkdView::CPkdView(CPkdDoc& doc, QWidget* parent) : View(parent), m_doc(doc), m_model(doc) { m_doc.AddView(this); }

CPkdView::~CPkdView() { m_doc.RemoveView(this); }

void CPkdView::OnUpdate() {
    if (m_doc.update_mode & 1) Invalidate();
}

void CPkdView::OnDraw(platform::ui::DeviceContext& dc) {
    dc.FillSolidRect(GetClientRect(), m_doc.settings_loaded != 0 ? m_doc.tx_back : RGB(255, 255, 255));
}

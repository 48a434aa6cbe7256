#pragma once
// CPkdView: the text pane. This first form is the shell the frame needs: a
// pane attached to the document as the third view, over its model (the
// commands it takes over while it is the active view). The text, tables,
// pictures and media come with their own work.

#include "doc/doc_view.h"
#include "platform/ui/view.h"
#include "textview/text_pane_model.h"

class CPkdDoc;

class CPkdView : public platform::ui::View, public doc::DocView {
    Q_OBJECT
public:
    explicit CPkdView(CPkdDoc& doc, QWidget* parent = nullptr);
    ~CPkdView() override;

    TextPaneModel& model() { return m_model; }
    const platform::CommandTarget& Commands() const override { return m_model; }
    void OnUpdate() override;
    void OnDraw(platform::ui::DeviceContext& dc) override;

private:
    CPkdDoc& m_doc;
    TextPaneModel m_model;
};

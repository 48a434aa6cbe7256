// The pane's members that the update, the loads and the timers call on
// behalf of work still to come: metafile rendering, printing and its page
// layout, the overlays, the screen-text name and the background presets.
// Each keeps its place in the dispatch and does nothing visible until its
// own work fills it.
#include "textview/text_pane_model.h"

bool TextPaneModel::RenderMetafile(const std::string&, int) { return false; }
void TextPaneModel::RunPrintRequest() {}
// The screen-text name of a converted file; its own name until then.
std::string TextPaneModel::TextSaveName(const std::string& path) const { return path; }
void TextPaneModel::ApplyBackgroundPreset() {}
void TextPaneModel::PaintOverlays(int) {}
void TextPaneModel::ReopenPrintSettings() {}
void TextPaneModel::ComputePageLayout() {}
void TextPaneModel::OnPrintLeftEdge() {}

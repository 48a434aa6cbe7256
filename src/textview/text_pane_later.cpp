// The pane's members that the update, the loads and the timers call on
// behalf of work still to come: picture display and operations, metafile
// rendering, printing and its page layout, saving, paging, tables,
// metafile rendering, printing and its page layout, the background
// presets and the font status. Each keeps its place in the dispatch and
// does nothing visible until its own work fills it; the ones with a
// result report what lets the caller go on safely.
#include "textview/text_pane_model.h"

bool TextPaneModel::RenderMetafile(const std::string&, int) { return false; }
void TextPaneModel::RunPrintRequest() {}
// The screen-text name of a converted file; its own name until then.
std::string TextPaneModel::TextSaveName(const std::string& path) const { return path; }
void TextPaneModel::ApplyBackgroundPreset() {}
void TextPaneModel::ShowFontStatus() {}
void TextPaneModel::PaintOverlays(int) {}
void TextPaneModel::ReopenPrintSettings() {}
void TextPaneModel::ComputePageLayout() {}
void TextPaneModel::OnPrintLeftEdge() {}

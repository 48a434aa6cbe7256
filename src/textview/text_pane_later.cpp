// The pane's members that the update and the loads call on behalf of work
// still to come: the screen-text name and the background presets. Each
// keeps its place in the dispatch and does nothing visible until its own
// work fills it.
#include "textview/text_pane_model.h"

// The screen-text name of a converted file; its own name until then.
std::string TextPaneModel::TextSaveName(const std::string& path) const { return path; }
void TextPaneModel::ApplyBackgroundPreset() {}

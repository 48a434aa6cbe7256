// The pane's members that the update, the loads and the timers call on
// behalf of work still to come: picture display and operations, metafile
// rendering, saving, paging, tables,
// formatted-text markup, media, block editing and rule drawing. Each keeps
// its place in the dispatch and does nothing visible until its own work
// fills it; the ones with a result report what lets the caller go on
// safely.
#include "textview/text_pane_model.h"

void TextPaneModel::ShownImageOperation(int, int) {}
bool TextPaneModel::RenderMetafile(const std::string&, int) { return false; }
void TextPaneModel::SaveWorker(const std::string&, int, int) {}
// The screen-text name of a converted file; its own name until then.
std::string TextPaneModel::TextSaveName(const std::string& path) const { return path; }
void TextPaneModel::ApplyBackgroundPreset() {}
void TextPaneModel::ShowFontStatus() {}
void TextPaneModel::ApplyTxfMarkup() {}
void TextPaneModel::WriteTxfMarkup() {}
// -1: a table page cannot be read back yet, so nothing is saved from it.
int TextPaneModel::ReadBackTablePage(int) { return -1; }
void TextPaneModel::MediaCommand(int, int) {}
void TextPaneModel::MediaPositionTick() {}
void TextPaneModel::VideoRepaint() {}
void TextPaneModel::StartMediaRefresh(int, int) {}
void TextPaneModel::MoveFrameForRepaint() {}
void TextPaneModel::BlockCommand(char) {}
void TextPaneModel::ToggleRecording() {}
void TextPaneModel::RecordWave(int) {}
void TextPaneModel::DrawRuleText(unsigned) {}
void TextPaneModel::DrawRuleRich(unsigned) {}

/*
 * Forwards a conversion's key poll, status text and question to the window services.
 */
#include "doc/conversion_ui.h"

#include "platform/message_box.h"
#include "platform/status_pane.h"

namespace doc {

void connectConversionUi(convert::Conversion& c, platform::UiServices* ui) {
    if (!ui) return;
    // The callbacks keep the bare pointer, so the services must outlive their use.
    c.takeKey = [ui] { return ui->takePendingKey(); };
    c.showStatus = [ui](std::string_view text) { ui->setStatusText(platform::kPaneMessage, text); };
    c.askYesNo = [ui](std::string_view question) { return ui->messageBox(question, "", platform::MB_YESNO) == platform::IDYES; };
}

}  // namespace doc

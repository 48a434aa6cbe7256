/*
 * Runs each settings dialog on a copy of the caller's fields and copies them back only on OK, so a
 * cancelled dialog leaves the caller's values as they were.
 */
#include "app/dialog_settings_ui.h"

#include "app/main_frame.h"
#include "app/remote_setup_dlg.h"
#include "app/settings_dlg.h"
#include "platform/message_box.h"
#include "platform/ui/qt_text.h"

bool DialogSettingsUi::RunSettingsDialog(doc::SettingsFields& fields) {
    CSettingsDlg dlg(m_doc, m_frame);
    dlg.m_fields = fields;
    if (dlg.DoModal() != platform::IDOK) return false;
    fields = dlg.m_fields;
    return true;
}

bool DialogSettingsUi::RunRemoteSetupDialog(doc::RemoteSetupFields& fields) {
    CRemoteSetupDlg dlg(m_frame);
    dlg.m_fields = fields;
    if (dlg.DoModal() != platform::IDOK) return false;
    fields = dlg.m_fields;
    return true;
}

void DialogSettingsUi::SetMainWindowTitle(const std::string& title) {
    // Without a frame there is no title to set, and the call does nothing.
    if (m_frame) m_frame->setWindowTitle(platform::ui::toQString(title));
}


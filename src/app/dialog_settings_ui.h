#pragma once
// The document's settings_ui over the real dialogs: the settings dialog
// and the remote-drive dialog, owned by the main window, and the main
// window's title.

#include "doc/settings_ui.h"

#include <string>

class CPkdDoc;
class CMainFrame;

class DialogSettingsUi : public doc::SettingsUi {
public:
    DialogSettingsUi(CPkdDoc& doc, CMainFrame* frame) : m_doc(doc), m_frame(frame) {}

    bool RunSettingsDialog(doc::SettingsFields& fields) override;
    bool RunRemoteSetupDialog(doc::RemoteSetupFields& fields) override;
    void SetMainWindowTitle(const std::string& title) override;

private:
    CPkdDoc& m_doc;
    CMainFrame* m_frame;
};

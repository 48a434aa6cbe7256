#pragma once
// CRemoteSetupDlg (template 154 "FTP/NetworkDrive/ｷｰｺｰﾄﾞ登録"): three FTP
// rows, twelve network rows and the cipher key code. The passwords and the
// key code are hidden input. The dialog only exchanges its fields with its
// controls; the remote settings command fills and reads them.

#include "app/template_dialog.h"
#include "doc/settings_ui.h"

class CRemoteSetupDlg : public TemplateDialog {
    Q_OBJECT
public:
    explicit CRemoteSetupDlg(QWidget* parent = nullptr);

    doc::RemoteSetupFields m_fields;

protected:
    void DoDataExchange(DataExchange& dx) override;
};

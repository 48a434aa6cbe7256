/*
 * Moves the FTP rows, network rows, key code and descriptions between m_fields and the controls,
 * in whichever direction the exchange runs. It makes no range checks of its own.
 */
#include "app/remote_setup_dlg.h"

#include "res/dialog_table.h"

CRemoteSetupDlg::CRemoteSetupDlg(QWidget* parent) : TemplateDialog(res::kDlgRemoteSetup, parent) {}

void CRemoteSetupDlg::DoDataExchange(DataExchange& dx) {
    doc::RemoteSetupFields& f = m_fields;
    // The index selects both the control id and the array element, so the id tables must hold at
    // least as many entries as each loop runs.
    for (int i = 0; i < 3; ++i) {
        dx.Text(res::kRemoteFtpAddress[i], f.ftp_address[i]);
        dx.Text(res::kRemoteFtpUser[i], f.ftp_user[i]);
        dx.Text(res::kRemoteFtpPassword[i], f.ftp_password[i]);
        dx.Text(res::kRemoteFtpDrive[i], f.ftp_drive[i]);
        // A drive is a single letter, hence one character.
        dx.MaxChars(res::kRemoteFtpDrive[i], 1);
        dx.Check(res::kRemoteFtpPassive[i], f.ftp_passive[i]);
        dx.Check(res::kRemoteFtpLocalTime[i], f.ftp_local_time[i]);
        dx.Text(res::kRemoteFtpFolder[i], f.ftp_folder[i]);
    }
    dx.Text(res::kRemoteKeyCode, f.key_code);
    for (int i = 0; i < 12; ++i) {
        dx.Text(res::kRemoteNetAddress[i], f.net_address[i]);
        dx.Text(res::kRemoteNetDrive[i], f.net_drive[i]);
        dx.MaxChars(res::kRemoteNetDrive[i], 1);
        dx.Text(res::kRemoteNetUser[i], f.net_user[i]);
        dx.Text(res::kRemoteNetPassword[i], f.net_password[i]);
    }
    for (int i = 0; i < 15; ++i) dx.Text(res::kRemoteDescription[i], f.description[i]);
}

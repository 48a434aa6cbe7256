#pragma once
// What the settings commands need of the window layer: the settings
// dialog, the remote-drive dialog, the main window's title and the
// program's own executable. The application implements it and sets the
// document's settings_ui; while none is set the commands that need it do
// nothing. All texts are Shift-JIS.

#include <string>

namespace doc {

// The fields of the settings dialog. The samples follow the order of the
// dialog's colour items (ontitle, oftitle, onselct, ofselct, flback,
// pass1, pass2, normal, folder, hiden, system, rdonly, exefile, txchar,
// back 0); their texts are the items' captions.
struct SettingsFields {
    static constexpr int kSamples = 15;
    std::string sample[kSamples];
    std::string list_font;       // btitle_name
    std::string reduced_font;    // stitle_name
    std::string fixed_font;      // tblfnt
    std::string prop_font;       // profnt
    int image_memory = 0;        // MB
    int image_file_memory = 0;   // MB
    int document_memory = 0;     // 100 KB
    int text_memory = 0;         // MB
    int list_row_height = 0;
    int list_font_size = 0;      // points
    int reduced_row_height = 0;
    int reduced_font_size = 0;   // points
    int table_size = 0;          // points
    int document_size = 0;       // points
};

// The fields of the remote-drive dialog: three FTP rows, twelve network
// rows (the descriptions of the FTP rows first) and the key code.
struct RemoteSetupFields {
    std::string ftp_address[3], ftp_user[3], ftp_password[3], ftp_drive[3], ftp_folder[3];
    int ftp_passive[3] = {1, 1, 1};
    int ftp_local_time[3] = {1, 1, 1};
    std::string key_code;
    std::string net_address[12], net_drive[12], net_user[12], net_password[12];
    std::string description[15];
};

class SettingsUi {
public:
    virtual ~SettingsUi() = default;

    // Runs the settings dialog; its colour buttons change the document's
    // colours at once. True on OK (the fields then hold what was entered).
    virtual bool RunSettingsDialog(SettingsFields& fields) = 0;
    // Runs the remote-drive dialog; true on OK.
    virtual bool RunRemoteSetupDialog(RemoteSetupFields& fields) = 0;
    virtual void SetMainWindowTitle(const std::string& title) = 0;
};

}  // namespace doc

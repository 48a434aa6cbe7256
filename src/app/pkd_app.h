#pragma once
// CPkdApp: the application object. InitInstance builds the program in the
// order the framework does: the command line unquoted for the title, the
// recent-file list, then the document, the frame with its splitters and
// panes, the document's new or opened state, and last the window is shown
// with its title. ExitInstance writes the recent-file list back.
//
// COM and OLE registration, the automation and embedding switches and DDE
// have no counterpart here and are left out: such switches are taken as
// switches only (never as a file name).

#include "platform/command_target.h"
#include "platform/ui/qt_ui_services.h"
#include "platform/win_types.h"
#include "app/dialog_settings_ui.h"
#include "app/find_in_files_dlg.h"
#include "app/key_code_dlg.h"
#include "app/net_login_dlg.h"
#include "app/recent_file_list.h"
#include "app/save_dialogs.h"

#include <memory>
#include <string>
#include <vector>

class CPkdDoc;
class CMainFrame;

namespace app {
class DocServicesImpl;
}

class CPkdApp : public platform::CommandTarget {
public:
    // `hostArgs` are the program's arguments (argv[1...]); `instanceBlock`
    // names the shared instance block (tests pass "" to claim none).
    explicit CPkdApp(std::vector<std::string> hostArgs, std::string instanceBlock = "pkddumy");
    ~CPkdApp() override;
    CPkdApp(const CPkdApp&) = delete;
    CPkdApp& operator=(const CPkdApp&) = delete;

    // TRUE when the program is to run its event loop.
    BOOL InitInstance();
    // Writes the recent-file list; the exit code.
    int ExitInstance();

    // Adds a path to the recent-file list unless it ends in "$$" or "$R".
    void AddToRecentFileList(const std::string& path);
    void OnAppAbout();

    CPkdDoc* document() const { return m_doc.get(); }
    CMainFrame* frame() const { return m_frame.get(); }
    const app::RecentFileList& recentFiles() const { return m_recent; }
    // The raw command-line text and the parsed file name.
    const std::string& commandLine() const { return m_commandLine; }
    const std::string& fileName() const { return m_fileName; }

private:
    std::string RecentListPath() const;
    void OnFileNew();
    // The framework's open of a recent-file entry: the document's
    // OnOpenDocument with the entry, which then goes first in the list.
    void OnOpenRecentFile(std::size_t index);
    void OnFilePrintSetup();

    std::string m_commandLine;
    std::string m_fileName;
    std::string m_instanceBlock;
    platform::ui::QtUiServices m_ui;
    app::RecentFileList m_recent;
    std::unique_ptr<CPkdDoc> m_doc;
    std::unique_ptr<CMainFrame> m_frame;
    std::unique_ptr<app::DocServicesImpl> m_services;
    // The document's dialogs: the key code of the file cipher, the
    // network login, the settings and remote-drive dialogs, the file
    // dialogs of the save and open commands.
    CKeyCodePrompt m_keyPrompt;
    CNetLoginPrompt m_loginPrompt;
    // The lists' search-in-files dialog.
    CFindInFilesPrompt m_findPrompt;
    std::unique_ptr<DialogSettingsUi> m_settingsUi;
    std::unique_ptr<DialogSaveDialogs> m_saveDialogs;
};

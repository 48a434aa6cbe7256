#include "app/pkd_app.h"

#include "app/about_dlg.h"
#include "app/command_line.h"
#include "app/doc_services_impl.h"
#include "app/main_frame.h"
#include "doc/pkd_doc.h"
#include "filelist/ui/flist_view.h"
#include "platform/program_folder.h"
#include "platform/ui/qt_text.h"
#include "res/command_ids.h"

#include <QPageSetupDialog>

namespace {

bool endsWith(const std::string& s, std::string_view tail) {
    return s.size() >= tail.size() && s.compare(s.size() - tail.size(), tail.size(), tail) == 0;
}

}  // namespace

CPkdApp::CPkdApp(std::vector<std::string> hostArgs, std::string instanceBlock)
    : m_instanceBlock(std::move(instanceBlock)) {
    app::CommandLine line = app::parseArguments(hostArgs);
    m_commandLine = std::move(line.raw);
    m_fileName = std::move(line.fileName);
    m_commands.add(res::kCmdAppAbout, [this] { OnAppAbout(); });
    m_commands.add(res::kCmdFileNew, [this] { OnFileNew(); });
    m_commands.add(res::kCmdFilePrintSetup, [this] { OnFilePrintSetup(); });
    for (int i = 0; i < res::kRecentFileCount; ++i)
        m_commands.add(res::kCmdRecentFileFirst + i, [this, i] { OnOpenRecentFile(static_cast<std::size_t>(i)); });
}

CPkdApp::~CPkdApp() {
    // The panes use the document: the frame goes first, and the services
    // that reach it before.
    if (m_doc) {
        m_doc->services = nullptr;
        m_doc->save_dialogs = nullptr;
        m_doc->web_save_prompt = nullptr;
    }
    m_services.reset();
    m_frame.reset();
    m_doc.reset();
}

std::string CPkdApp::RecentListPath() const { return platform::programFolder() + "\\recent.txt"; }

BOOL CPkdApp::InitInstance() {
    const std::string unquoted = app::unquoteOnce(m_commandLine);
    m_recent.Load(RecentListPath());

    m_doc = std::make_unique<CPkdDoc>(&m_ui, m_instanceBlock);
    m_doc->cmd_line = m_commandLine;
    m_frame = std::make_unique<CMainFrame>(*m_doc, m_ui, this);
    m_frame->setWindowIcon(programIcon());
    m_frame->SetRecentFileSource([this] { return m_recent.entries(); });
    m_ui.setParent(m_frame.get());
    m_ui.setStatusBar(m_frame->status_bar);
    m_services = std::make_unique<app::DocServicesImpl>(*m_doc, *m_frame,
                                                        [this](const std::string& path) { AddToRecentFileList(path); });
    m_doc->services = m_services.get();
    m_doc->web_save_prompt = m_services.get();
    m_keyPrompt.setParent(m_frame.get());
    m_doc->key_prompt = &m_keyPrompt;
    m_loginPrompt.setParent(m_frame.get());
    m_doc->login_prompt = &m_loginPrompt;
    m_settingsUi = std::make_unique<DialogSettingsUi>(*m_doc, m_frame.get());
    m_doc->settings_ui = m_settingsUi.get();
    m_saveDialogs = std::make_unique<DialogSaveDialogs>(m_frame.get());
    m_doc->save_dialogs = m_saveDialogs.get();
    // The framework opens the document on a file argument, else makes it new.
    if (!m_fileName.empty()) {
        m_doc->OnOpenDocument(m_fileName);
        AddToRecentFileList(m_fileName);
    } else {
        m_doc->OnNewDocument();
    }
    // Last, each pane's initial update: the first list reads the settings
    // and both fill themselves from their start folders. Each list starts
    // from the command line as the frame left it (emptied for "$R") and
    // unquotes it itself.
    m_findPrompt.setParent(m_frame.get());
    for (int side : {1, 2}) {
        m_frame->ListPane(side)->model().find_prompt = &m_findPrompt;
        m_frame->ListPane(side)->model().start_argument = m_doc->cmd_line;
        m_frame->ListPane(side)->model().OnInitialUpdate();
    }

    m_frame->show();
    m_frame->repaint();
    m_frame->setWindowTitle(platform::ui::toQString(app::startTitle(m_fileName.empty(), unquoted)));
    return TRUE;
}

int CPkdApp::ExitInstance() {
    // A list that cannot be written keeps its old file (the write is
    // atomic); the program still ends normally.
    static_cast<void>(m_recent.Save(RecentListPath()));
    return 0;
}

void CPkdApp::AddToRecentFileList(const std::string& path) {
    if (endsWith(path, "$$") || endsWith(path, "$R")) return;
    m_recent.Add(path);
}

void CPkdApp::OnAppAbout() {
    CAboutDlg dlg(m_frame.get());
    dlg.exec();
}

void CPkdApp::OnFileNew() {
    if (m_doc->SaveModified()) m_doc->OnNewDocument();
}

void CPkdApp::OnOpenRecentFile(std::size_t index) {
    if (index >= m_recent.entries().size() || !m_doc->SaveModified()) return;
    const std::string path = m_recent.entries()[index];
    m_doc->OnOpenDocument(path);
    AddToRecentFileList(path);
}

void CPkdApp::OnFilePrintSetup() {
    if (!m_frame) return;
    QPageSetupDialog dlg(&m_frame->PrintHost().printer(), m_frame.get());
    dlg.exec();
}

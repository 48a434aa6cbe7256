/*
 * Builds the main window: two file lists and a text pane in nested splitters, with menu, toolbar,
 * status bar, timers and shortcuts around them. User actions go through one command router, which
 * asks for the active pane, so SetActiveView decides which view can take a command. The router
 * must exist before the menu, toolbar and shortcut filter that refer to it. Size and move events
 * write the window's placement into the document, and closing first asks the document whether it
 * may go ahead.
 */
#include "app/main_frame.h"
#include "convert/file_kind.h"

#include "app/command_line.h"
#include "app/main_frame_timer_host.h"
#include "doc/list_layout.h"
#include "doc/pkd_doc.h"
#include "filelist/ui/flist_view.h"
#include "platform/status_pane.h"
#include "platform/ui/accelerators.h"
#include "platform/ui/command_router.h"
#include "platform/ui/menu_bar.h"
#include "platform/ui/qt_text.h"
#include "platform/ui/status_bar.h"
#include "platform/ui/tool_bar.h"
#include "res/accelerator_table.h"
#include "res/command_ids.h"
#include "res/menu_table.h"
#include "res/string_table.h"
#include "res/toolbar_table.h"
#include "textview/ui/pkd_view.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMenu>
#include <QMenuBar>
#include <QSplitter>

namespace {

// The window size before the saved values are known: the proposed
// position (0, 0 here) plus 770 by 700.
constexpr int kDefaultWidth = 770;
constexpr int kDefaultHeight = 700;

}  // namespace

CMainFrame::CMainFrame(CPkdDoc& doc, platform::UiServices& ui, const platform::CommandTarget* application)
    : program_file(QCoreApplication::applicationFilePath().toStdString()), m_doc(doc), m_ui(ui) {
    g_frame = this;
    m_doc.side_view = 0;
    setWindowTitle(QStringLiteral("Duopan"));
    m_doc.show_frame_title = [this](const std::string& title) { setWindowTitle(platform::ui::toQString(title)); };
    resize(kDefaultWidth, kDefaultHeight);
    // The view is passed as a function because the active pane changes while the router lives;
    // with no active pane it yields null.
    m_router = std::make_unique<platform::ui::CommandRouter>(
        [this]() -> const platform::CommandTarget* { return m_activeView ? &m_activeView->Commands() : nullptr; }, &m_doc, this, application);
    OnCreateClient();
    CreateMenuBar();
    CreateToolBar();
    CreateStatusBar();
    // Copied only now, since the member gets its value in CreateStatusBar.
    g_status_bar = status_bar;
    InitTimers();
    RegisterCommands();
    m_accelerators = new platform::ui::AcceleratorFilter(*this, res::frameAccelerators(), *m_router);
    // Makes the pane that gains the focus the active one. When the focus goes elsewhere, to a
    // dialog or to nothing, no pane matches and the last one stays active, so commands still have
    // their target.
    m_focusWatch = connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
        // The text pane's focus lies on its control, a child of the pane.
        for (platform::ui::View* pane : Panes())
            if (now && (pane == now || pane->isAncestorOf(now))) SetActiveView(pane);
    });
}

CMainFrame::~CMainFrame() {
    // The panes die with the QWidget base, after this class is gone: no
    // focus change may reach the frame on the way.
    disconnect(m_focusWatch);
    m_activeView = nullptr;
    // The filter routes through m_router, which goes before the Qt children.
    delete m_accelerators;
    // The callback captures this frame, while the document is only referenced and can live on; a
    // later title change must not call into a destroyed window.
    m_doc.show_frame_title = nullptr;
    // Each global is cleared only while it still points here, so a value set by another frame
    // stays.
    if (g_frame == this) g_frame = nullptr;
    if (g_status_bar == status_bar) g_status_bar = nullptr;
}

void CMainFrame::OnCreateClient() {
    std::string line = app::unquoteOnce(m_doc.cmd_line);
    // Guarantees two characters for the tail: with an empty or one-character line, size() - 2
    // would wrap round to a huge position and substr would throw. "aa" matches neither start mark.
    if (line.size() < 2) line = "aa";
    const std::string tail = line.substr(line.size() - 2);
    m_vertical = tail == "$$";

    // Normal: two rows, the lists side by side above the text. Vertical:
    // two columns, the text on the left and the lists stacked on the right.
    outer_split = new QSplitter(m_vertical ? Qt::Horizontal : Qt::Vertical, this);
    inner_split = new QSplitter(m_vertical ? Qt::Vertical : Qt::Horizontal);
    m_doc.list1_pane_id = kPaneFirstId;
    // Numbered as a static splitter numbers its panes, 16 per row and 1 per column: the second
    // list is one row down when stacked, one column on when side by side.
    m_doc.list2_pane_id = m_vertical ? kPaneFirstId + 16 : kPaneFirstId + 1;
    m_list1 = new CFlistView(m_doc, m_doc.list1_pane_id);
    m_list2 = new CFlistView(m_doc, m_doc.list2_pane_id);
    m_text = new CPkdView(m_doc);
    m_list1->model().rename_prompt = m_list2->model().rename_prompt = &m_renamePrompt;
    m_searchDialogs.SetPane(m_text);
    m_text->model().SetSearchDialogHost(&m_searchDialogs);
    m_text->model().SetPrintHost(&m_printHost);
    inner_split->addWidget(m_list1);
    inner_split->addWidget(m_list2);
    if (m_vertical) {
        outer_split->addWidget(m_text);
        outer_split->addWidget(inner_split);
    } else {
        outer_split->addWidget(inner_split);
        outer_split->addWidget(m_text);
    }
    // As the framework's static splitters: the last pane takes what the
    // first leaves when the window changes size.
    for (QSplitter* split : {outer_split, inner_split}) {
        split->setStretchFactor(0, 0);
        split->setStretchFactor(1, 1);
    }
    setCentralWidget(outer_split);
    // Must be set before OnListDisplay runs. In nextLayout the vertical start value is followed by
    // the lists with text, the normal one by the lists only.
    m_doc.list_split = m_vertical ? doc::kLayoutVerticalTextOnly : doc::kLayoutListsWithText;
    // The tail comes from the unquoted text, so $R matches with or without quotes around the line.
    // It empties the whole command line, while "$$" stays in it.
    if (tail == "$R") m_doc.cmd_line.clear();

    OnListDisplay();
    SetActiveView(m_list1);
    m_doc.active_side = 1;
    m_timers.SetTimer(1, 1000);
    clock_shift = 0;
}

void CMainFrame::CreateMenuBar() {
    platform::ui::buildMenuBar(*menuBar(), res::frameMenu(), *m_router, [this](int id) { ShowPrompt(id); });
    const QList<QAction*> popups = menuBar()->actions();
    // The File menu is taken to be the first popup; if the bar is empty or its first entry has no
    // menu, the recent files are not hooked up.
    if (popups.isEmpty() || !popups.front()->menu()) return;
    QMenu* fileMenu = popups.front()->menu();
    // The entries are rebuilt each time the menu is about to open, so the list shown is current.
    connect(fileMenu, &QMenu::aboutToShow, this, [this, fileMenu] { UpdateRecentFileItems(*fileMenu); });
}

void CMainFrame::UpdateRecentFileItems(QMenu& fileMenu) {
    // Only the actions added at an earlier opening go; the first item belongs to the menu itself
    // and is reused. deleteLater puts the deletion off until control is back in the event loop, so
    // an action is not destroyed during its own signal.
    for (QAction* a : m_recentActions) {
        fileMenu.removeAction(a);
        a->deleteLater();
    }
    m_recentActions.clear();
    QAction* first = platform::ui::findCommand(*menuBar(), res::kCmdRecentFileFirst);
    if (!first) return;
    const std::vector<std::string> entries = m_recentFiles ? m_recentFiles() : std::vector<std::string>();
    // With no entries the menu's own item stays as a disabled placeholder.
    if (entries.empty()) {
        first->setText(QString::fromUtf8("以前のﾌｧｲﾙ"));
        first->setEnabled(false);
        return;
    }
    QAction* before = nullptr;  // the action after the list (the separator)
    const QList<QAction*> actions = fileMenu.actions();
    const qsizetype at = actions.indexOf(first);
    // If the first item is the last in the menu, before stays null and insertAction appends.
    // Inserting each entry before the same action keeps them in order.
    if (at >= 0 && at + 1 < actions.size()) before = actions[at + 1];
    for (std::size_t i = 0; i < entries.size() && i < static_cast<std::size_t>(res::kRecentFileCount); ++i) {
        // The number doubles as the access key: the first entry "C:\a.txt" reads "&1 C:\a.txt".
        // The path is filled in last, so a "%1" inside it is not replaced.
        const QString text = QStringLiteral("&%1 %2").arg(i + 1).arg(platform::ui::toQString(entries[i]));
        QAction* action = first;
        if (i > 0) {
            action = new QAction(text, &fileMenu);
            fileMenu.insertAction(before, action);
            m_recentActions.push_back(action);
            // Command ids run on from the first one: the third entry, i = 2, routes
            // kCmdRecentFileFirst + 2.
            const int id = res::kCmdRecentFileFirst + static_cast<int>(i);
            action->setData(id);
            connect(action, &QAction::triggered, this, [this, id] { m_router->route(id); });
        }
        action->setText(text);
        platform::ui::applyCommandState(*action, *m_router);
    }
}

void CMainFrame::CreateToolBar() {
    // The fly-by help: the button's prompt in the message pane while the
    // pointer rests on it (id 0, no text, once it leaves).
    tool_bar = new platform::ui::ToolBar(res::frameToolbar(), *m_router, this, [this](int id) { ShowPrompt(id); });
    addToolBar(Qt::TopToolBarArea, tool_bar);
}

void CMainFrame::RegisterCommands() {
    // Checked whenever the layout is not the one showing both lists with the text, in either
    // direction of the window.
    m_commands.add(res::kCmdListDisplay, [this] { OnListDisplay(); },
                   [this](platform::CmdUI& ui) { ui.SetCheck(m_doc.list_split != doc::kLayoutListsWithText && m_doc.list_split != doc::kLayoutVerticalListsWithText); });
    m_commands.add(res::kCmdSideDisplay, [this] { OnSideDisplay(); },
                   [this](platform::CmdUI& ui) { ui.SetCheck(m_doc.side_view != 0); });
    m_commands.add(res::kCmdSwitchPane, [this] { OnSwitchPane(); });
    m_commands.add(res::kCmdListVertical, [this] { OnListVertical(); }, [this](platform::CmdUI& ui) {
        ui.Enable(true);
        ui.SetCheck(m_vertical);
    });
    m_commands.add(res::kCmdNewWindow, [this] { OnNewWindow(); });
    m_commands.add(res::kCmdAppExit, [this] { close(); });
    m_commands.add(res::kCmdNextPane, [this] { OnNextPane(1); });
    m_commands.add(res::kCmdPrevPane, [this] { OnNextPane(-1); });
    m_commands.add(res::kCmdViewToolbar, [this] { tool_bar->setVisible(!tool_bar->isVisible()); },
                   [this](platform::CmdUI& ui) { ui.SetCheck(tool_bar->isVisible()); });
    m_commands.add(res::kCmdViewStatusBar, [this] { status_bar->setVisible(!status_bar->isVisible()); },
                   [this](platform::CmdUI& ui) { ui.SetCheck(status_bar->isVisible()); });
}

void CMainFrame::ShowPrompt(int id) {
    const std::string_view text = res::LoadStr(id);
    // Shows only the part before the first newline; without one, find gives npos and substr takes
    // the whole text. The status bar is used unchecked, so no prompt may arrive before
    // CreateStatusBar.
    status_bar->SetPaneText(platform::kPaneMessage, text.substr(0, text.find('\n')));
}

std::array<platform::ui::View*, 3> CMainFrame::Panes() const { return {m_list1, m_list2, m_text}; }

void CMainFrame::SetActiveView(platform::ui::View* view) {
    // Also ends the recursion: setFocus below raises focusChanged, which calls back here with the
    // same view. That works because m_activeView is changed before either view is told.
    if (view == m_activeView) return;
    platform::ui::View* old = m_activeView;
    m_activeView = view;
    if (old) old->OnActivateView(FALSE);
    if (view) {
        view->OnActivateView(TRUE);
        if (!view->hasFocus()) view->setFocus(Qt::OtherFocusReason);
    }
    // OnCreateClient activates the first list before the toolbar is built, hence the test.
    if (tool_bar) tool_bar->refresh();
}

RECT CMainFrame::GetWindowRect() const {
    const QRect r = frameGeometry();
    // Right and bottom lie one past the last pixel, as in a RECT: left 10 and width 770 give 780,
    // where QRect::right() would give 779.
    return {r.left(), r.top(), r.left() + r.width(), r.top() + r.height()};
}

void CMainFrame::PlaceWindow(const RECT& rect) {
    // The rectangle is that of the outer frame, but resize sets the size without title bar and
    // borders, so their share is taken off.
    const QSize decoration = frameGeometry().size() - size();
    // Wayland does not let a client choose its window position, so only the size is applied there.
    if (QGuiApplication::platformName() != QLatin1String("wayland")) move(rect.left, rect.top);
    resize(std::max(1, rect.right - rect.left - decoration.width()),
           std::max(1, rect.bottom - rect.top - decoration.height()));
    show();
    raise();
}

void CMainFrame::StoreWindowValues() {
    const RECT r = GetWindowRect();
    // Takes off the offset that belongs to this instance: with inst_no 5, a window at 125, 120 is
    // stored as 100, 100.
    m_doc.win_left = r.left - 5 * m_doc.inst_no;
    m_doc.win_top = r.top - 20 * (m_doc.inst_no % 4);
    m_doc.win_width = r.right - r.left;
    m_doc.win_height = r.bottom - r.top;
}

void CMainFrame::OnSize() {
    paint_skip = 2;
    // Minimised, only the title changes (changeEvent); the values keep the
    // last normal placement.
    if (isMinimized()) return;
    const RECT r = GetWindowRect();
    // A window that starts at 0 or beyond the left or top edge, as one filling the screen can,
    // leaves the stored values alone.
    if (r.left >= 1 && r.top >= 1) StoreWindowValues();
}

void CMainFrame::OnMove() {
    const RECT r = GetWindowRect();
    if (r.left >= 1 && r.right >= 1) StoreWindowValues();
}

void CMainFrame::resizeEvent(QResizeEvent* event) {
    QMainWindow::resizeEvent(event);
    OnSize();
}

void CMainFrame::moveEvent(QMoveEvent* event) {
    QMainWindow::moveEvent(event);
    OnMove();
}

void CMainFrame::changeEvent(QEvent* event) {
    QMainWindow::changeEvent(event);
    // Minimised, the title keeps only what follows its last backslash.
    if (event->type() == QEvent::WindowStateChange && isMinimized()) {
        const QString title = windowTitle();
        // "C:\dir\a.txt" becomes "a.txt"; a title without a backslash stays whole.
        const qsizetype cut = title.lastIndexOf(QLatin1Char('\\'));
        if (cut >= 0) setWindowTitle(title.mid(cut + 1));
    }
}

void CMainFrame::closeEvent(QCloseEvent* event) { OnClose(event); }

void CMainFrame::OnClose(QCloseEvent* event) {
    // A narrowed window gets its full width back, with left, top and bottom kept, before
    // SaveModified runs, so the width stored for it is not the narrowed one.
    if (narrowed > 0) {
        const RECT r = GetWindowRect();
        PlaceWindow({r.left, r.top, r.left + saved_width, r.bottom});
        narrowed = 0;
    }
    // Tests a range, so the kinds numbered between these two constants all count.
    if (m_doc.doc_kind >= convert::kKindMidi && m_doc.doc_kind <= convert::kKindMpeg) m_doc.text_slot = 9;
    // A false result cancels the close: the ignored event leaves the window open.
    if (!m_doc.SaveModified()) {
        event->ignore();
        return;
    }
    event->accept();
}

void CMainFrame::timerEvent(QTimerEvent* event) {
    // fire returns false for a timer that is not among m_timers, and the event then goes to the
    // base class.
    if (!m_timers.fire(event, [this](int id) { OnTimer(id); })) QMainWindow::timerEvent(event);
}

// The main menu bar shown and hidden for a key macro's full-screen show;
// the toolbar and the status bar have their own switch commands.
#include "app/main_frame.h"

#include <QMenuBar>

void CMainFrame::ShowMenuBar(bool shown) { menuBar()->setVisible(shown); }

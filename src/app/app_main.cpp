#include "app/app_main.h"

#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "filelist/ui/flist_view.h"
#include "platform/ui/command_router.h"
#include "platform/ui/font_substitutes.h"
#include "platform/ui/ui_font.h"

#include <QApplication>
#include <QKeyEvent>
#include <QKeySequence>
#include <QTimer>

#include <cstdlib>

namespace {

// DUOPAN_SCREENSHOT=<file.png>: once the window has settled, run
// DUOPAN_SCREENSHOT_STEPS layout steps (default none), save a grab of the
// window to the file and end. DUOPAN_SCREENSHOT_DOWN=<n> first presses Down
// n times in the first list; DUOPAN_SCREENSHOT_KEYS="L Down Return" then
// presses those keys there (names as QKeySequence reads them, "Alt+F"
// with its modifier). With
// DUOPAN_SCREENSHOT_COMMAND=<command id>
// the command runs instead and the grab is of the dialog it opens. The
// project's screenshot script uses it under Xvfb.
void scheduleScreenshot(CMainFrame& frame) {
    const char* target = std::getenv("DUOPAN_SCREENSHOT");
    if (!target || !*target) return;
    const QString path = QString::fromLocal8Bit(target);
    const char* stepsText = std::getenv("DUOPAN_SCREENSHOT_STEPS");
    const int steps = stepsText ? std::atoi(stepsText) : 0;
    const char* commandText = std::getenv("DUOPAN_SCREENSHOT_COMMAND");
    const int command = commandText ? std::atoi(commandText) : 0;
    const char* downText = std::getenv("DUOPAN_SCREENSHOT_DOWN");
    const int downs = downText ? std::atoi(downText) : 0;
    const char* keysText = std::getenv("DUOPAN_SCREENSHOT_KEYS");
    const QStringList keys = QString::fromLatin1(keysText ? keysText : "").split(' ', Qt::SkipEmptyParts);
    QTimer::singleShot(1500, &frame, [&frame, path, steps, command, downs, keys] {
        for (int i = 0; i < steps; ++i) frame.OnListDisplay();
        const auto press = [&frame](QKeyCombination key) {
            QKeyEvent event(QEvent::KeyPress, key.key(), key.keyboardModifiers());
            QApplication::sendEvent(frame.ListPane(1), &event);
        };
        for (int i = 0; i < downs; ++i) press(Qt::Key_Down);
        for (const QString& name : keys) {
            const QKeySequence sequence = QKeySequence::fromString(name);
            if (!sequence.isEmpty()) press(sequence[0]);
        }
        QTimer::singleShot(command ? 800 : 300, &frame, [&frame, path] {
            QWidget* dialog = QApplication::activeModalWidget();
            (dialog ? dialog : &frame)->grab().save(path, "PNG");
            if (dialog) dialog->close();
            frame.close();
        });
        if (command) frame.router().route(command);
    });
}

}  // namespace

int runDuopan(int argc, char** argv) {
    QApplication qtApp(argc, argv);
    platform::ui::installWindowsFontSubstitutes();
    QApplication::setFont(platform::ui::japaneseUiFont());
    CPkdApp theApp(std::vector<std::string>(argv + 1, argv + argc));
    if (!theApp.InitInstance()) return 1;
    scheduleScreenshot(*theApp.frame());
    qtApp.exec();
    return theApp.ExitInstance();
}

#include "app/app_main.h"

#include "doc/pkd_doc.h"

#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int RunDuopan(int argc, char** argv) {
    QApplication app(argc, argv);
    CPkdDoc doc;
    QMainWindow window;
    window.setWindowTitle(QStringLiteral("Duopan"));
    window.setCentralWidget(new QLabel(QStringLiteral("Duopan"), &window));
    window.resize(770, 690);
    window.show();
    return app.exec();
}

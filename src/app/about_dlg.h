#pragma once
// CAboutDlg: the About box (dialog 100): the program icon, the version
// line, the notice line and OK. It has no data; OK and Cancel close it.

#include <QDialog>

class CAboutDlg : public QDialog {
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};

// The program icon (328), drawn by the program itself.
QIcon programIcon();

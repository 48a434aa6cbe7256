#pragma once
// The text pane's printing in the application: the print layout dialog
// (CPrintLayoutDlg) for the settings and Qt's print support for the jobs,
// on the one printer the application keeps (the printer setup command
// sets it up). `dialogs` says how the printer is asked for and how a
// preview is shown; tests answer them (a PDF file, the preview read and
// closed).

#include "platform/ui/print_job.h"
#include "textview/print_host.h"

#include <QPrinter>

class QWidget;

class CPrintHost : public textview::PrintHost {
public:
    explicit CPrintHost(QWidget* parent = nullptr) : m_parent(parent) {}
    void SetParent(QWidget* parent) { m_parent = parent; }
    QPrinter& printer() { return m_printer; }

    bool AskPrintLayout(textview::PrintLayoutFields& fields) override;
    void Print(platform::PrintClient& client) override;
    void PrintPreview(platform::PrintClient& client) override;

    platform::ui::PrintDialogs dialogs;

private:
    QWidget* m_parent;
    QPrinter m_printer{QPrinter::HighResolution};
};

#pragma once
// The document's save_dialogs over the real dialogs: Qt's file dialogs
// (through platform/ui/common_dialogs.h) with the Windows filter texts
// turned into Qt name filters, and the one-line input dialog CInputDlg.

#include "doc/pkd_doc_save_dialogs.h"

#include <string>

class QWidget;

class DialogSaveDialogs : public doc::SaveDialogs {
public:
    explicit DialogSaveDialogs(QWidget* parent) : m_parent(parent) {}

    bool AskOpenFileName(std::string& path, const std::string& filter) override;
    bool AskSaveFileName(std::string& path, const std::string& filter) override;
    bool AskLine(const std::string& prompt, std::string& text) override;

    // "text|*.tx*; *.in*|All|*.*||" as Qt's "text (*.tx* *.in*);;All (*)".
    static std::string QtNameFilter(const std::string& windowsFilter);

private:
    QWidget* m_parent;
};

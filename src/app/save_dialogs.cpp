/*
 * Answers the document's requests for a file name or a line of text by opening modal dialogs over
 * the parent widget. File filters arrive in the Windows form, text and patterns alternating
 * between bars, and pass through QtNameFilter before the file dialog sees them.
 */
#include "app/save_dialogs.h"

#include "app/input_dlg.h"
#include "platform/message_box.h"
#include "platform/ui/common_dialogs.h"

#include <vector>

namespace {

// Keeps empty parts, so n bars always give n + 1 parts: "All|*.*||" becomes "All", "*.*" and two
// empty strings.
std::vector<std::string> splitAtBars(const std::string& text) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    for (std::size_t bar; (bar = text.find('|', from)) != std::string::npos; from = bar + 1)
        parts.push_back(text.substr(from, bar - from));
    parts.push_back(text.substr(from));
    return parts;
}

// "*.tx*; *.in*" as "*.tx* *.in*"; "*.*" is every file, also one
// without an extension.
std::string qtPatterns(const std::string& patterns) {
    std::string out;
    std::size_t from = 0;
    while (from < patterns.size()) {
        std::size_t end = patterns.find(';', from);
        if (end == std::string::npos) end = patterns.size();
        std::string one = patterns.substr(from, end - from);
        one.erase(0, one.find_first_not_of(' '));
        // For a pattern of blanks only, the line above has already emptied the string; npos + 1
        // wraps to 0 here, so the erase stays valid.
        one.erase(one.find_last_not_of(' ') + 1);
        if (one == "*.*") one = "*";
        if (!one.empty()) out += (out.empty() ? "" : " ") + one;
        from = end + 1;
    }
    return out;
}

}  // namespace

std::string DialogSaveDialogs::QtNameFilter(const std::string& windowsFilter) {
    const std::vector<std::string> parts = splitAtBars(windowsFilter);
    std::string out;
    // Takes the parts in pairs; the bound i + 1 drops a text that has no patterns after it.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        // A blank text marks the closing bars, so the list ends there.
        if (parts[i].find_first_not_of(' ') == std::string::npos) break;
        out += (out.empty() ? "" : ";;") + parts[i] + " (" + qtPatterns(parts[i + 1]) + ")";
    }
    return out;
}

bool DialogSaveDialogs::AskOpenFileName(std::string& path, const std::string& filter) {
    return platform::ui::GetOpenFileName(m_parent, "", path, QtNameFilter(filter));
}

bool DialogSaveDialogs::AskSaveFileName(std::string& path, const std::string& filter) {
    return platform::ui::GetSaveFileName(m_parent, "", path, QtNameFilter(filter));
}

bool DialogSaveDialogs::AskLine(const std::string& prompt, std::string& text) {
    CInputDlg dlg(m_parent);
    dlg.m_prompt = prompt;
    dlg.m_input = text;
    if (dlg.DoModal() != platform::IDOK) return false;
    // Reached only on OK; a cancelled dialog leaves the caller's text alone.
    text = dlg.m_input;
    return true;
}

/*
 * Hands the document's open requests to the document itself and its save request to a file dialog,
 * rewriting the "|"-separated filter into the form Qt reads.
 */
#include "app/doc_services_impl.h"

#include "app/main_frame.h"
#include "doc/pkd_doc.h"
#include "platform/sjis.h"
#include "platform/ui/common_dialogs.h"

#include <vector>

namespace app {

void DocServicesImpl::OpenFileByType(const std::string& path, int mode) { m_doc.OpenFileByType(path, mode); }

void DocServicesImpl::OpenAddress(const std::string& address) { m_doc.OpenAddress(address); }

bool DocServicesImpl::AskSavePath(const std::string& filter, std::string& path) {
    // Cleared first, so nothing the caller left in it reaches the dialog.
    path.clear();
    return platform::ui::GetSaveFileName(&m_frame, "", path, qtNameFilter(filter));
}

std::string qtNameFilter(const std::string& pairs) {
    std::vector<std::string> parts;
    std::size_t at = 0;
    while (at <= pairs.size()) {
        // "|" (0x7C) can be the trail byte of a character ("ポ" is 0x83 0x7C).
        const std::size_t bar = platform::findChar(pairs, '|', at);
        parts.push_back(pairs.substr(at, bar == std::string::npos ? std::string::npos : bar - at));
        if (bar == std::string::npos) break;
        at = bar + 1;
    }
    std::string out;
    // "Text|*.txt;*.log||" splits into "Text", "*.txt;*.log" and two empty parts; the empty
    // description ends the list. A last description without a pattern part is dropped.
    for (std::size_t i = 0; i + 1 < parts.size(); i += 2) {
        if (parts[i].empty()) break;
        std::string patterns;
        for (char c : parts[i + 1]) {
            if (c == ';') c = ' ';
            // Skips leading and doubled blanks: "*.txt; *.log" becomes "*.txt *.log".
            if (c == ' ' && (patterns.empty() || patterns.back() == ' ')) continue;
            patterns += c;
        }
        while (!patterns.empty() && patterns.back() == ' ') patterns.pop_back();
        if (!out.empty()) out += ";;";
        out += parts[i] + " (" + patterns + ")";
    }
    return out;
}

}  // namespace app

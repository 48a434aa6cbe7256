// The lists' search command: the dialog, the typed text converted into
// the matcher's bytes, the search over the marked entries and the results
// file "TMP\PelkadFd.txt" shown in the text pane.
//
// Results are written to the file in blocks while the search runs. The
// file stops growing at the display limit (outdata + 100 bytes); the hits
// it no longer takes are counted and a closing line says how many, so a
// long search never drops results silently and "# Not Found #" stands
// only when nothing was found.
#include "filelist/flist_model.h"

#include "doc/pkd_doc.h"
#include "platform/file.h"
#include "platform/status_pane.h"
#include "platform/ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"

#include <cstdio>

namespace {

// The results text is written out once it holds more than this.
constexpr std::size_t kResultsFlushSize = 31000;
constexpr int kResultsFileSpare = 100;
constexpr const char* kNotFound = "# Not Found #\r\n";

}  // namespace

void FlistModel::FlushFindResults(bool all) {
    if (!all && find_results.size() <= kResultsFlushSize) return;
    if (!m_find.resultsFull && !find_results.empty()) {
        platform::File file(m_find.resultsPath, platform::File::Mode::Append);
        const std::int64_t size = file.isOpen() ? file.size() : -1;
        if (size >= 0 && size < std::int64_t{m_doc.outdata} + kResultsFileSpare && file.write(find_results) == 0) {
            m_find.pendingHits = 0;
        } else {
            m_find.resultsFull = true;
        }
    }
    m_find.unwrittenHits += m_find.pendingHits;
    m_find.pendingHits = 0;
    find_results.clear();
}

void FlistModel::OnEditFind() {
    copy_aborted = 0;
    find_hits = 0;
    if (!find_prompt) return;
    filelist::FindRequest request{find_text, find_case, find_across_lines, find_word, find_no_confirm,
                                  find_search_names};
    if (!find_prompt->AskFindInFiles(request)) return;
    find_text = request.text;
    find_case = request.matchCase;
    find_across_lines = request.acrossLines;
    find_word = request.wholeWords;
    find_no_confirm = request.noConfirm;
    find_search_names = request.searchNames;
    if (find_text.empty()) return;
    find_pattern = filelist::convertFindText(find_text, find_case != 0);
    find_len = static_cast<int>(find_pattern.size());
    m_doc.text_browser = 1;
    if (cursor_index < 1 || cursor_index >= entry_count - 1 || drive_list_shown || find_pattern.empty()) return;
    RunFindOverSelection();
}

void FlistModel::RunFindOverSelection() {
    m_find.pieces = filelist::splitFindPattern(find_pattern);
    m_find.options = {find_case != 0, find_across_lines != 0, find_word != 0, false};
    m_find.resultsPath = m_doc.prog_dir + "\\TMP\\PelkadFd.txt";
    m_find.resultsFull = false;
    m_find.pendingHits = m_find.unwrittenHits = 0;
    m_find.lastPoll = INT64_MIN / 2;
    ShowWaitCursor(true);
    const BOOL autoView = m_doc.auto_view;
    m_doc.auto_view = 0;
    find_results.clear();
    platform::File(m_find.resultsPath, platform::File::Mode::WriteCreate);

    int result = 0;
    for (int row = 1; row < entry_count - 1 && result != -2; ++row) {
        if (entry_marked[static_cast<std::size_t>(row)] != 1) continue;
        const std::string path = EntryPath(row);
        result = entry_size[static_cast<std::size_t>(row)] == -2 ? SearchFolderTree(path) : SearchInFiles(path, 0);
    }
    ShowWaitCursor(false);
    if (m_doc.ui) m_doc.ui->setStatusText(platform::kPaneMessage, "");
    if (result != -2) {
        const std::string shownPath = m_doc.ActivePath();
        FlushFindResults(true);
        std::string closing;
        if (find_hits == 0) closing = kNotFound;
        if (m_find.unwrittenHits > 0) {
            char note[160];
            std::snprintf(note, sizeof note, res::LoadString(res::kStrFindResultsCut).c_str(), m_find.unwrittenHits);
            closing = std::string("\n") + note;
        }
        if (!closing.empty()) platform::File(m_find.resultsPath, platform::File::Mode::Append).write(closing);
        m_doc.show_opt = 0;
        const BOOL noDisplay = m_doc.no_display;
        m_doc.no_display = 0;
        if (m_doc.services) m_doc.services->OpenFileByType(m_find.resultsPath, 0);
        m_doc.no_display = noDisplay;
        m_doc.ActivePath() = shownPath;
    }
    ShowFindHitCount();
    m_doc.auto_view = autoView;
}

void FlistModel::ShowFindHitCount() {
    if (!m_doc.ui) return;
    char hits[32];
    std::snprintf(hits, sizeof hits, " hit : %d ", find_hits);
    m_doc.ui->setStatusText(platform::kPaneRuler, hits);
}

// The lists' search in files as one process, for the benchmark against
// grep -r: a list shows the parent of the folder given, the folder is the
// marked entry, and the search command runs over it with the text given
// (no question at each hit), writing the results file as the program
// does. Prints the number of hits.
//   find_in_files_run HOST_FOLDER TEXT [-i]
// TEXT is UTF-8 (converted to Shift-JIS); -i ignores case. DUOPAN_HOME
// names the program folder (its TMP receives the results file).

#include "doc/pkd_doc.h"
#include "filelist/flist_model.h"
#include "platform/encoding.h"
#include "platform/host_path.h"
#include "platform/ui_services.h"
#include "res/command_ids.h"

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// The status texts go nowhere (the window would show them); no box is asked.
struct NoWindow : platform::UiServices {
    int messageBox(std::string_view, std::string_view, unsigned) override { return 0; }
    void setStatusText(int, std::string_view) override {}
    int takePendingKey() override { return 0; }
};

struct GivenText : filelist::FindInFilesPrompt {
    bool AskFindInFiles(filelist::FindRequest& request) override {
        request = answer;
        return true;
    }
    filelist::FindRequest answer;
};

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: find_in_files_run HOST_FOLDER TEXT [-i]\n");
        return 2;
    }
    const char* home = std::getenv("DUOPAN_HOME");
    if (!home) {
        std::fprintf(stderr, "DUOPAN_HOME is not set\n");
        return 2;
    }
    ::mkdir((std::string(home) + "/TMP").c_str(), 0755);
    std::string host = argv[1];
    while (host.size() > 1 && host.back() == '/') host.pop_back();
    const std::size_t slash = host.rfind('/');
    const std::string parent = platform::toSystemPath(slash == 0 ? "/" : host.substr(0, slash));
    const std::string name = platform::utf8ToSjis(host.substr(slash + 1));

    NoWindow ui;
    CPkdDoc doc(&ui, "");
    FlistModel list(doc, 1);
    doc.list1_pane_id = 1;
    doc.AddView(&list);
    list.cur_dir = list.cur_file = doc.cur_path_1 = parent;
    list.OnActivateView(TRUE);
    doc.update_mode = 7;
    doc.UpdateAllViews();
    int row = 1;
    while (row < list.entry_count - 1 && FlistModel::GetNameSlot(list.name_slots_1, row) != name) ++row;
    if (row >= list.entry_count - 1) {
        std::fprintf(stderr, "%s is not listed in %s\n", name.c_str(), parent.c_str());
        return 2;
    }
    std::fill(list.entry_marked.begin(), list.entry_marked.end(), 0);
    list.entry_marked[static_cast<std::size_t>(row)] = 1;
    list.cursor_index = row;

    GivenText prompt;
    prompt.answer.text = platform::utf8ToSjis(argv[2]);
    prompt.answer.matchCase = argc > 3 && std::strcmp(argv[3], "-i") == 0 ? 0 : 1;
    prompt.answer.noConfirm = 1;
    list.find_prompt = &prompt;
    list.commands().dispatch(res::kCmdSearch);
    std::printf("%d\n", list.find_hits);
    return 0;
}

// Fuzz target: bytes as the text of a key macro the text pane shows, read
// into macro lines and run for a few steps over a list of a few entries.
#include "doc/pkd_doc.h"
#include "filelist/key_macro.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace {

struct FuzzList : filelist::MacroHost {
    void SendMacroKey(unsigned) override {}
    int& MacroCursor() override { return cursor; }
    int MacroEntryCount() const override { return 6; }
    filelist::MacroEntry MacroEntryAt(int row) const override {
        if (row <= 0 || row >= 5) return {"..", "*", -2};
        return {"x" + std::to_string(row) + ".txt", "txt", 1000 * row};
    }
    void ClearMacroSelection() override {}
    void ShowMacroEntry(bool) override {}
    void SortForMacro(int) override {}
    void ReleaseMacroCtrl() override {}
    void OpenMacroFile(const std::string&) override {}
    void StartMacroTimer(int, int) override {}
    void StopMacroTimer(int) override {}
    std::string MacroTitle() const override { return "C:\\m\\a.jpg"; }
    void ReloadMacroFromPane() override {}
    bool ApproveMacroStart() override { return true; }
    void MacroRunaway() override { cursor = 0; }
    int cursor = 1;
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static CPkdDoc doc(nullptr, "");
    std::string lines[filelist::kMacroLines];
    filelist::parseMacroText(std::string_view(reinterpret_cast<const char*>(data), size), filelist::MacroText::pane,
                             lines);
    FuzzList list;
    int line = 0;
    filelist::KeyMacro macro(doc, list, lines, line);
    macro.clock = [] { return std::int64_t{0}; };
    for (int step = 0; step < 3 && line >= 0 && line < filelist::kMacroLines; ++step) macro.Step();
    return 0;
}

#pragma once
// Two list panes over a real document, with drive C: a fresh temporary
// home folder and a program folder of their own, under a headless frame.
// The panes record what they ask of their window (frame titles).

#include "doc/pkd_doc.h"
#include "doc/update_mode.h"
#include "filelist/flist_model.h"
#include "platform/drive_table.h"
#include "platform/scripted_ui_services.h"
#include "res/string_ids.h"
#include "res/string_table.h"
#include "support/frame_probe.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace test {

// The window requests of a pane, recorded.
struct RecordingWindow : filelist::ListWindow {
    void DrawListFrame(int) override {}
    void DrawListRows(int) override {}
    void SetFrameTitle(const std::string& title) override { titles.push_back(title); }
    void ShowWaitCursor(bool) override {}
    RECT DesktopRect() const override { return desktop; }
    RECT WindowRect() const override { return {10, 20, 410, 320}; }
    int TrackPopupMenu(const std::vector<filelist::MenuRow>& rows, POINT at) override {
        menus.push_back(rows);
        menuPoints.push_back(at);
        return menuChoice;
    }
    void SetClipboardText(const std::string& sjis) override { clipboard = sjis; }
    bool AskText(const std::string& prompt, std::string& text) override {
        prompts.push_back(prompt);
        if (!answer) return false;
        text = *answer;
        return true;
    }
    void StartFileDrag(const std::vector<std::string>& paths) override { drags.push_back(paths); }
    void StartTimer(int id, int ms) override { timers[id] = ms; }
    void StopTimer(int id) override { timers.erase(id); }
    std::vector<std::string> titles;
    std::vector<std::vector<filelist::MenuRow>> menus;
    std::vector<POINT> menuPoints;
    int menuChoice = 0;
    std::string clipboard;
    std::vector<std::string> prompts;
    std::optional<std::string> answer;  // unset: the box is cancelled
    std::vector<std::vector<std::string>> drags;
    std::map<int, int> timers;  // the running timers: id to period in ms
    RECT desktop{0, 0, 1280, 1024};
};

class TestPane : public FlistModel {
public:
    TestPane(CPkdDoc& doc, int paneId) : FlistModel(doc, paneId) { AttachWindow(&window); }
    RecordingWindow window;
    std::vector<std::string>& titles = window.titles;

    std::string name(int row) const { return GetNameSlot(name_slots_1, row); }
    // The names of rows 1 to entry_count - 2 (the entries after "..").
    std::vector<std::string> names() const {
        std::vector<std::string> out;
        for (int row = 1; row < entry_count - 1; ++row) out.push_back(name(row));
        return out;
    }
    int rowOf(const std::string& n) const {
        for (int row = 0; row < entry_count; ++row)
            if (name(row) == n) return row;
        return -1;
    }
};

inline void setHostTime(const std::string& path, std::int64_t seconds) {
    const timespec t[2] = {{static_cast<time_t>(seconds), 0}, {static_cast<time_t>(seconds), 0}};
    utimensat(AT_FDCWD, path.c_str(), t, 0);
}

// A file of `size` bytes that takes no disk space.
inline void makeSparseFile(const std::string& path, off_t size) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    ASSERT_GE(fd, 0);
    ASSERT_EQ(::ftruncate(fd, size), 0);
    ::close(fd);
}

// A small tmpfs under the home folder: another file system, and a disk that fills.
class SmallDisk {
public:
    explicit SmallDisk(const std::string& where, const char* size = "size=64k") : m_where(where) {
        ::mkdir(where.c_str(), 0755);
        m_mounted = ::mount("tmpfs", where.c_str(), "tmpfs", 0, size) == 0;
    }
    ~SmallDisk() {
        if (m_mounted) ::umount2(m_where.c_str(), MNT_DETACH);
    }
    SmallDisk(const SmallDisk&) = delete;
    SmallDisk& operator=(const SmallDisk&) = delete;
    bool mounted() const { return m_mounted; }

private:
    std::string m_where;
    bool m_mounted = false;
};

class ListFixture : public ::testing::Test {
protected:
    TempDir home, prog;
    ScopedEnv homeEnv{"HOME", home.path()};
    ScopedEnv progEnv{"DUOPAN_HOME", prog.path()};
    platform::ScriptedUiServices ui;
    FrameProbe frame;
    std::unique_ptr<CPkdDoc> doc;
    std::unique_ptr<TestPane> pane1, pane2;

    void SetUp() override {
        platform::reloadDrives();
        ui.onUnexpected = [](const platform::ScriptedUiServices::Box& box) {
            ADD_FAILURE() << "unexpected message box: " << box.text;
        };
        doc = std::make_unique<CPkdDoc>(&ui, "");
        frame.ui = &ui;
        frame.escAbort = &doc->esc_abort;
        frame.question = res::LoadString(res::kStrAbortQuestion);
        doc->list1_pane_id = 1;
        doc->list2_pane_id = 2;
    }
    void TearDown() override {
        pane1.reset();
        pane2.reset();
        doc.reset();
        // The rebuild changes into the folders it reads; they go with the test.
        EXPECT_EQ(::chdir("/"), 0);
        platform::reloadDrives();
    }

    void makePanes() {
        pane1 = std::make_unique<TestPane>(*doc, 1);
        pane2 = std::make_unique<TestPane>(*doc, 2);
        doc->AddView(pane1.get());
        doc->AddView(pane2.get());
    }

    // Both panes show their folders (system paths), pane 1 focused and
    // active (the frame's activation), as after the initial update.
    void start(const std::string& folder1, const std::string& folder2) {
        if (!pane1) makePanes();
        pane1->cur_dir = pane1->cur_file = doc->cur_path_1 = folder1;
        pane2->cur_dir = pane2->cur_file = doc->cur_path_2 = folder2;
        pane2->OnActivateView(FALSE);
        pane1->OnActivateView(TRUE);
        doc->update_mode = doc::kUpdateAfterLoad;
        doc->UpdateAllViews();
    }

    // A host file under C: (the home folder) with its parents.
    std::string file(const std::string& rel, const std::string& data = "") {
        const std::string path = home / rel;
        for (std::size_t at = path.find('/', home.path().size() + 1); at != std::string::npos;
             at = path.find('/', at + 1))
            ::mkdir(path.substr(0, at).c_str(), 0755);
        writeHostFile(path, data);
        return path;
    }
    void folder(const std::string& rel) { ::mkdir((home / rel).c_str(), 0755); }
    // The texts of the message boxes shown, from the `from`th on.
    std::vector<std::string> boxTexts(std::size_t from = 0) const {
        std::vector<std::string> out;
        for (std::size_t i = from; i < ui.boxes().size(); ++i) out.push_back(ui.boxes()[i].text);
        return out;
    }
};

}  // namespace test

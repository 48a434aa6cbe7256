// The list comparison inside the real program: list 1 on one folder, list 2
// on another, the command routed by id to the active list. The marks of
// both lists are checked against a reference computed here from the files'
// names, sizes and times by the comparison's rules.
#include "app/main_frame.h"
#include "app/pkd_app.h"
#include "app/program_fixture.h"
#include "doc/pkd_doc.h"
#include "filelist/ui/flist_view.h"
#include "platform/ui/command_router.h"
#include "res/command_ids.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <sys/time.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <optional>
#include <string>

namespace {

constexpr int kAlone = 0, kOlder = 1, kNewer = 2, kSame = 3, kRenamed = 4;

struct File {
    std::string name;
    int size;
    long time;
};

std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// The mark of list A's file against list B's file of the same name:
// identical within 2 seconds at the same size, else newer by 3 seconds or
// more, else older (so one time at two sizes makes A the older). B's file
// takes the other mark.
int sameNameMark(const File& a, const File& b) {
    const long d = a.time - b.time;
    if (a.size == b.size && d >= -2 && d <= 2) return kSame;
    return d >= 3 ? kNewer : kOlder;
}
int otherSide(int mark) { return mark == kNewer ? kOlder : mark == kOlder ? kNewer : mark; }

class ListCompareInTheProgram : public test::ProgramFixture {
protected:
    void write(const std::string& folder, const File& f) {
        const std::string path = home / ("work/" + folder + "/" + f.name);
        test::writeHostFile(path, std::string(static_cast<std::size_t>(f.size), 'x'));
        const timeval times[2] = {{f.time, 0}, {f.time, 0}};
        ASSERT_EQ(::utimes(path.c_str(), times), 0);
    }
    void start() {
        ASSERT_TRUE(app.InitInstance());
        frame = app.frame();
        frame->ListPane(2)->model().EnterFolder("C:\\work\\b", 1);
        frame->ActivateListPane(0, 0);
        frame->ListPane(1)->model().EnterFolder("C:\\work\\a", 1);
    }
    // Each named row of a list with the mark the comparison gave it.
    std::map<std::string, int> marks(int side) {
        const FlistModel& m = frame->ListPane(side)->model();
        const CPkdDoc::ZeroedInts& marks = side == app.document()->cmp_side ? app.document()->cmp_mark_a
                                                                              : app.document()->cmp_mark_b;
        std::map<std::string, int> out;
        for (int row = 1; row < m.entry_count - 1; ++row) out[FlistModel::GetNameSlot(m.name_slots_1, row)] = marks[row];
        return out;
    }

    CPkdApp app{{}, ""};
    CMainFrame* frame = nullptr;
};

TEST_F(ListCompareInTheProgram, MarksEveryEntryOfBothListsAsTheReferenceDoesAndSwitchesOff) {
    constexpr long t = 1700000000;
    // Same names (one differing in ASCII case only), a file alone on each
    // side, two files of one size within a second under other names that
    // meet in the merge, and two that meet 2 seconds apart.
    const std::vector<File> a = {{"a.txt", 100, t}, {"b.txt", 100, t + 3}, {"c.txt", 100, t}, {"d.txt", 100, t},
                                 {"p.txt", 60, t},  {"x.txt", 50, t},      {"z.txt", 10, t}};
    const std::vector<File> b = {{"a.txt", 100, t}, {"b.txt", 100, t},    {"c.txt", 100, t + 2}, {"D.TXT", 101, t},
                                 {"m.txt", 7, t},   {"q.txt", 60, t + 2}, {"y.txt", 50, t + 1}};
    ::mkdir((home / "work").c_str(), 0755);
    for (const char* side : {"a", "b"}) {
        ::mkdir((home / ("work/" + std::string(side))).c_str(), 0755);
        ::mkdir((home / ("work/" + std::string(side) + "/sub")).c_str(), 0755);
    }
    for (const File& f : a) write("a", f);
    for (const File& f : b) write("b", f);
    start();

    // The reference: files of the same name (ASCII case aside) by their
    // sizes and times; the rest alone, but for the pair that meets in the
    // merge at one size and within a second.
    std::map<std::string, int> wantA, wantB;
    const auto find = [](const std::vector<File>& files, const std::string& name) -> std::optional<File> {
        for (const File& f : files)
            if (lower(f.name) == lower(name)) return f;
        return std::nullopt;
    };
    for (const File& f : a) wantA[f.name] = find(b, f.name) ? sameNameMark(f, *find(b, f.name)) : kAlone;
    for (const File& f : b) wantB[f.name] = find(a, f.name) ? otherSide(sameNameMark(*find(a, f.name), f)) : kAlone;
    wantA["x.txt"] = wantB["y.txt"] = kRenamed;
    wantA["sub"] = wantB["sub"] = kAlone;  // folders are passed over

    EXPECT_EQ(frame->router().update(res::kCmdCompareLists).checked, 0);
    ASSERT_TRUE(frame->router().route(res::kCmdCompareLists));
    EXPECT_EQ(app.document()->cmp_side, 1);
    EXPECT_EQ(app.document()->cmp_state, frame->ListPane(2)->model().entry_count);
    EXPECT_EQ(frame->router().update(res::kCmdCompareLists).checked, 1);
    EXPECT_EQ(marks(1), wantA);
    EXPECT_EQ(marks(2), wantB);
    EXPECT_EQ(wantA["b.txt"], kNewer) << "the reference itself";
    EXPECT_EQ(wantB["D.TXT"], kNewer) << "the same time at another size makes list A the older";

    ASSERT_TRUE(frame->router().route(res::kCmdCompareLists));
    EXPECT_EQ(app.document()->cmp_state, 0);
    EXPECT_TRUE(app.document()->cmp_names.empty());
    EXPECT_EQ(frame->router().update(res::kCmdCompareLists).checked, 0);
}

}  // namespace

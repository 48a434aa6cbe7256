// The list's screen-text save on a real folder: the marked file's screen
// text (title line and text) lands beside it under its text save name, a
// second save takes the "_A" name and a third overwrites that one.
#include "filelist/doc_dispatcher.h"
#include "filelist/flist_fixture.h"
#include "platform/file.h"
#include "res/command_ids.h"

#include <dirent.h>

#include <algorithm>

namespace {

using test::ListFixture;

// Sorted because readdir promises no order. Names with a leading dot are skipped, "." and ".."
// among them, and a folder that cannot be opened gives an empty list.
std::vector<std::string> hostNames(const std::string& folder) {
    std::vector<std::string> names;
    if (DIR* d = opendir(folder.c_str())) {
        while (dirent* e = readdir(d))
            if (e->d_name[0] != '.') names.push_back(e->d_name);
        closedir(d);
    }
    std::sort(names.begin(), names.end());
    return names;
}

TEST_F(ListFixture, ScreenTextLandsBesideTheFileAndASecondTakesTheANameWhichTheThirdOverwrites) {
    test::DocDispatcher dispatcher(*doc);
    doc->services = &dispatcher;
    file("st/a.txt", "hello screen\r\n");
    folder("st/sub");
    start("C:\\st", "C:\\");
    pane1->OnSelectAllEntries();
    pane1->commands().dispatch(res::kCmdSaveText);
    std::vector<std::string> names = hostNames(home / "st");
    ASSERT_EQ(names.size(), 3u) << "a.txt, its screen text and the folder";
    // Relies on "sub" sorting last, which leaves a.txt and the saved text in the first two places,
    // in either order.
    const std::string first = names[0] == "a.txt" ? names[1] : names[0];
    std::string text;
    ASSERT_EQ(platform::readWholeHostFile(home / ("st/" + first), text), 0);
    // The literal is split because the hex escape would otherwise take in the "a" of "a.txt".
    EXPECT_EQ(text.rfind("\x81\xA1" "a.txt", 0), 0u) << "the title line comes first";
    EXPECT_NE(text.find("hello screen"), std::string::npos);
    EXPECT_EQ(std::count(dispatcher.opens.begin(), dispatcher.opens.end(), "C:\\st\\a.txt|12"), 1)
        << "the folder gives no screen text";

    // Round one adds the "_A" file, round two must reuse it: four names at the end, not five.
    for (int again = 0; again < 2; ++again) {
        start("C:\\st", "C:\\");
        // Marks a.txt alone, so the texts already saved are not saved in turn; the bounds leave
        // out ".." and the empty row before the summary.
        for (int row = 1; row < pane1->entry_count - 1; ++row)
            pane1->entry_marked[static_cast<std::size_t>(row)] = pane1->name(row) == "a.txt";
        pane1->commands().dispatch(res::kCmdSaveText);
    }
    names = hostNames(home / "st");
    EXPECT_EQ(names.size(), 4u);
    const std::size_t dot = first.rfind('.');
    EXPECT_NE(std::find(names.begin(), names.end(), first.substr(0, dot) + "_A" + first.substr(dot)), names.end());
    // The dispatcher is a local of this test, so the document must not keep a pointer to it.
    doc->services = nullptr;
}

}  // namespace

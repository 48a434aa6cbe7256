// The Windows filter texts of the save and open commands as Qt name
// filters: pairs of a description and its patterns, "*.*" for every file,
// the trailing "||" or "|| " ending the list.
#include "app/save_dialogs.h"

#include <gtest/gtest.h>

namespace {

TEST(SaveDialogsFilter, WindowsPairsBecomeQtNameFilters) {
    struct Case {
        const char* windows;
        const char* qt;
    } cases[] = {
        {"text|*.tx*|All|*.*||", "text (*.tx*);;All (*)"},
        {"text (tx*, in*, c**, h)|*.tx*; *.in*; *.c*; *.h|All|*.*|| ",
         "text (tx*, in*, c**, h) (*.tx* *.in* *.c* *.h);;All (*)"},
        {"txt |*.txt|All|*.*|| ", "txt  (*.txt);;All (*)"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(DialogSaveDialogs::QtNameFilter(c.windows), c.qt) << c.windows;
}

}  // namespace

#pragma once
// Another copy of the program on the test's settings folder ($DUOPAN_HOME
// as the test set it): a forked process holding a document of its own, as
// a copy that started earlier (the first window while the help or a
// schedule's edit starts) and still runs. Header only: the test programs
// that use it link the document.

#include "doc/pkd_doc.h"
#include "support/holding_child.h"

namespace test {

struct OtherCopy : HoldingChild {
    OtherCopy()
        : HoldingChild([](const std::function<void()>& hold) {
              CPkdDoc doc(nullptr, "");
              hold();
          }) {}
};

}  // namespace test

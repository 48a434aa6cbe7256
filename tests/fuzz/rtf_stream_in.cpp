// Fuzz target: bytes streamed into the rich-edit control as RTF, then the
// line queries and a round trip through the RTF writer.
#include "fuzz/rich_edit_exercise.h"

#include <QApplication>

#include <cstdint>
#include <cstdlib>

// Qt keeps allocations until exit by design; only memory errors count.
extern "C" const char* __asan_default_options() { return "detect_leaks=0"; }

extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // The application lives as long as the process, as Qt expects.
    new QApplication(*argc, *argv);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::exerciseRichEdit(std::string(reinterpret_cast<const char*>(data), size));
    return 0;
}

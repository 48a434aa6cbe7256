/*
 * Joins fixed subfolders to the DUOPAN_CHECKOUT_DIR macro, which the build has to define.
 */
#include "support/test_paths.h"

namespace test {

const char* sourceDir() { return DUOPAN_CHECKOUT_DIR; }

const char* testDataDir() { return DUOPAN_CHECKOUT_DIR "/tests/data"; }

std::string supportFile(const char* name) { return std::string(DUOPAN_CHECKOUT_DIR "/tests/support/") + name; }

}  // namespace test

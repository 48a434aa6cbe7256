#pragma once

#include <string>

// Where the sources and the test data of this checkout are. They come from
// one support file only, so every other test object is the same whichever
// folder the checkout lives in.
namespace test {

const char* sourceDir();
const char* testDataDir();
std::string supportFile(const char* name);

}  // namespace test

#define DUOPAN_SOURCE_DIR (::test::sourceDir())
#define DUOPAN_TEST_DATA (::test::testDataDir())

// Libraries are loaded from the program folder only, and a missing one is
// an empty handle.
#include "platform/dynamic_library.h"

#include "support/run_process.h"
#include "support/temp_dir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

class DynamicLibraryTest : public ::testing::Test {
protected:
    // prog has to be declared before progEnv, whose initializer uses its path; destruction runs in
    // reverse, so the variable goes before the folder it names.
    test::TempDir prog;
    test::ScopedEnv progEnv{"DUOPAN_HOME", prog.path()};
    const std::string built = test::helperProgram("test_module.so");

    void SetUp() override { std::filesystem::copy_file(built, prog / "libtest.so"); }
};

TEST_F(DynamicLibraryTest, EntryOfALibraryInTheProgramFolder) {
    platform::DynamicLibrary lib("libtest.so");
    ASSERT_TRUE(lib.loaded());
    auto entry = lib.function<int (*)()>("duopanTestEntry");
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry(), 4711);
    EXPECT_EQ(lib.entry("no_such_entry"), nullptr);
    // The move hands the open library over: lib becomes an empty handle, while entries are still
    // found through moved.
    platform::DynamicLibrary moved = std::move(lib);
    EXPECT_FALSE(lib.loaded());
    EXPECT_NE(moved.entry("duopanTestEntry"), nullptr);
}

TEST_F(DynamicLibraryTest, MissingOrOutsideLibrariesGiveAnEmptyHandle) {
    // built is the existing module that SetUp copied from, so its refusal comes from where it lies
    // and not from a missing file.
    const std::string names[] = {"libmissing.so", built, "../libtest.so", ""};
    for (const std::string& name : names) {
        platform::DynamicLibrary lib(name);
        EXPECT_FALSE(lib.loaded()) << name;
        EXPECT_EQ(lib.entry("duopanTestEntry"), nullptr);
    }
}

}  // namespace

/*
 * Runs copies from one C: path to another while the test changes the source, then compares the
 * host files under home. A refused start shows in error() right after construction, and wait()
 * gives the result of the copying.
 */
#include "platform/background_copy.h"
#include "platform/error_codes.h"
#include "platform/file.h"
#include "file_services_fixture.h"

#include <unistd.h>

using namespace platform;

namespace {

using BackgroundCopyTest = test::DriveC;

std::string bytes(char c, std::size_t n) { return std::string(n, c); }

// The copy holds the file as it was when the copy started, whether the
// file is then replaced by the atomic writer or, having another name,
// written in place.
TEST_F(BackgroundCopyTest, TheCopyHoldsTheContentOfItsStart) {
    // 8 << 20 is 8,388,608 bytes, enough work that the copy can still be under way when the source
    // is written.
    const std::string old = bytes('o', 8 << 20);
    test::writeHostFile(home / "a.txt", old);
    {
        BackgroundCopy copy("C:\\a.txt", "C:\\a.bak");
        ASSERT_EQ(copy.error(), 0);
        ASSERT_EQ(writeFileAtomic("C:\\a.txt", "new"), 0);
        EXPECT_EQ(copy.wait(), 0);
    }
    EXPECT_EQ(test::readHostFile(home / "a.bak"), old);

    test::writeHostFile(home / "b.txt", old);
    // The second hard link is what makes the atomic writer write in place; b.link reading "new"
    // proves that the shared file itself changed under the copy.
    ASSERT_EQ(link((home / "b.txt").c_str(), (home / "b.link").c_str()), 0);
    BackgroundCopy copy("C:\\b.txt", "C:\\b.bak");
    ASSERT_EQ(writeFileAtomic("C:\\b.txt", "new"), 0);
    EXPECT_EQ(test::readHostFile(home / "b.link"), "new");
    EXPECT_EQ(copy.wait(), 0);
    EXPECT_EQ(test::readHostFile(home / "b.bak"), old);
}

TEST_F(BackgroundCopyTest, AnExistingTargetOrAMissingSourceIsNeverTouched) {
    test::writeHostFile(home / "a.txt", "A");
    test::writeHostFile(home / "a.bak", "kept");
    BackgroundCopy onto("C:\\a.txt", "C:\\a.bak");
    EXPECT_EQ(onto.error(), kErrorFileExists);
    EXPECT_EQ(test::readHostFile(home / "a.bak"), "kept");
    BackgroundCopy missing("C:\\none.txt", "C:\\none.bak");
    EXPECT_NE(missing.error(), 0);
    // The full listing also shows that no none.bak was created.
    EXPECT_EQ(test::hostNames(home.path()), (std::vector<std::string>{"a.bak", "a.txt"}));
}

}  // namespace

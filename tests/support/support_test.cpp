// The shared test support holds what the other tests rely on without
// checking it themselves.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "support/captured_text.h"
#include "support/scratch_folder.h"
#include "support/screen_rows.h"

namespace {

using namespace test_support;

TEST(ScratchFolder, StartsEmptyAndGoesWithEverythingInIt) {
    std::string path;
    {
        ScratchFolder folder;
        // Copied out because the folder's own string dies with it at the end of this block, before
        // the last check.
        path = folder.path();
        EXPECT_TRUE(std::filesystem::is_directory(path));
        EXPECT_TRUE(folder.entries().empty());
        write_all(folder / "loan", "12000\r\n");
        // Made before the file inside it, since an output stream creates no directories.
        std::filesystem::create_directory(folder / "inner");
        write_all(folder / "inner/more", "x");
        EXPECT_EQ(read_all(folder / "loan"), "12000\r\n");
        // Only the top level is listed, so "inner/more" does not appear.
        EXPECT_EQ(folder.entries(), (std::set<std::string>{"inner", "loan"}));
    }
    EXPECT_FALSE(std::filesystem::exists(path));
}

TEST(CaptureStdout, GivesWhatWasWrittenAndPutsStandardOutputBack) {
    struct stat before {};
    ASSERT_EQ(fstat(STDOUT_FILENO, &before), 0);
    std::string text = capture_stdout([] {
        // Neither write flushes, so the text may still sit in stdio's buffer until capture_stdout
        // flushes it into the sink.
        std::printf("first\n");
        std::fputs("second", stdout);
    });
    EXPECT_EQ(text, "first\nsecond");
    struct stat after {};
    ASSERT_EQ(fstat(STDOUT_FILENO, &after), 0);
    // Device and inode together identify a file, so equal pairs show descriptor 1 has left the
    // temporary sink.
    EXPECT_EQ(after.st_dev, before.st_dev);
    EXPECT_EQ(after.st_ino, before.st_ino);
}

TEST(Padded, FillsARowAndLeavesALongerTextWhole) {
    EXPECT_EQ(padded(""), std::string(80, ' '));
    // Five blanks and ten letters leave 80 - 15 = 65 columns to fill.
    EXPECT_EQ(padded("     Tallyvista"), "     Tallyvista" + std::string(65, ' '));
    const std::string longer(81, 'X');
    EXPECT_EQ(padded(longer), longer);
}

}  // namespace

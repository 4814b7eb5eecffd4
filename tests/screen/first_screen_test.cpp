/*
 * Starts the program in a terminal session, expects the cursor at row 23, column 73, and leaves
 * with exit status 0.
 */
#include <gtest/gtest.h>

#include <sys/wait.h>

#include "terminal_session.h"

namespace {

TEST(FirstScreen, Smoke) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    std::printf("%s", term.screen_text().c_str());
    EXPECT_EQ(term.cursor_row(), 23);
    EXPECT_EQ(term.cursor_column(), 73);
    term.press("e");
    term.press("y\r");
    EXPECT_EQ(term.wait_exit(), 0);
}

}  // namespace

// Row 24 after a refusal: one line saying why, until the next key, with the
// rest of the screen as the refusal left it.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/screen_rows.h"
#include "terminal_session.h"

namespace {

using test_support::padded;
using test_support::screen_rows;

TEST(ReasonLine, StandsOnRow24UntilTheNextKey) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.press("ff");
    const std::vector<std::string> before = screen_rows(term, 1, 23);
    term.press("c");
    term.press("abc\r");
    EXPECT_EQ(screen_rows(term, 1, 23), before);
    EXPECT_EQ(term.row(24), padded("     Not a number: abc"));
    EXPECT_EQ(term.row(25), padded(""));
    EXPECT_EQ(term.cursor_row(), 23);
    EXPECT_EQ(term.cursor_column(), 73);
    EXPECT_TRUE(term.cursor_visible());

    // A key without meaning: the reason goes, nothing else changes.
    term.press("x");
    EXPECT_EQ(screen_rows(term, 1, 23), before);
    EXPECT_EQ(term.row(24), padded(""));
    EXPECT_EQ(term.cursor_row(), 23);
    EXPECT_EQ(term.cursor_column(), 73);
}

// A marker step after a refusal moves the marker and takes the reason away;
// a prompt after one does not carry it into the prompt area.
TEST(ReasonLine, GoesWithAMarkerStepAndBeforeAPrompt) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.press("ff");
    term.press("c");
    term.press("abc\r");
    term.press(" ");
    EXPECT_EQ(term.row(24), padded(""));
    EXPECT_EQ(term.cell(9, 26), 'X');
    term.press("ffc");
    term.press("abc\r");
    ASSERT_EQ(term.row(24), padded("     Not a number: abc"));
    term.press("c");
    EXPECT_EQ(term.row(22), padded(""));
    EXPECT_EQ(term.row(24), padded(""));
    EXPECT_EQ(term.row(23).substr(0, 20), "     Enter annual in");
}

}  // namespace

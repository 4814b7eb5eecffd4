// The first screen, keys without meaning and the way out, on a real terminal.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cstdio>
#include <string>

#include "model/clock.h"
#include "support/screen_rows.h"
#include "terminal_session.h"

namespace {

using test_support::padded;

// The month after today, as the first screen shows both payment dates.
std::string next_month_text() {
    CalendarDate date = today();
    // December wraps to January of the next year: in December 2026 the text is " 1-01-2027", in
    // any other month the year stays and the month goes up by one. The month has to be computed at
    // run time because the screen's defaults follow today's date.
    int month = date.month == 12 ? 1 : date.month + 1;
    int year = date.month == 12 ? date.year + 1 : date.year;
    char text[32];
    // The month is padded to two columns so that the text is always ten wide, as in " 7-01-2026"
    // and "12-01-2026"; the fixed rows it is spliced into would shift otherwise.
    std::snprintf(text, sizeof text, "%2d-01-%4d", month, year);
    return text;
}

std::string next_month_year() {
    CalendarDate date = today();
    return std::to_string(date.month == 12 ? date.year + 1 : date.year);
}

// Compares whole rows padded with blanks, not just the text in them, so leftovers of a prompt or a
// stray echoed key fail too. The tests call it again after ignored keys and declined exits to show
// that nothing was left behind.
void expect_first_screen(const TerminalSession& term) {
    const std::string date = next_month_text();
    const std::string expected[25] = {
        "",
        "     Tallyvista 1.1                       Copyright (c) Tallyvista Software",
        "     ----------------------------------------------------------------------",
        "     Analysis Title     [X]   Devoziro    Insufficient Data - Need Input",
        "",
        "     First Payment Date [ ] " + date + "    Last Payment Date  [ ] " + date,
        "",
        "     Purchase Price     [ ]       0.00    Amount Financed    [ ]       0.00",
        "     Down Payment       [ ]       0.00    Percentage Down    [ ]       0.00",
        "",
        "     Loan Term (Months) [ ]       1.00    Loan Term (Years)  [ ]       0.08",
        "     Annual Rate (%)    [ ]       0.00    Monthly Payment    [ ]       0.00",
        "     Balloon (Years)    [ ]       0.00    Balloon Balance              0.00",
        "",
        "     No. Payments Paid  [ ]       0.00    Remaining Balance            0.00",
        "     Remaining Payment  [ ]       0.00    Remaining Payments           0.00",
        "     Interest Loan Year [ ]       " + next_month_year() +
            "    Interest Paid                0.00",
        "",
        "     Total Loan Cost              0.00    Total Interest Cost          0.00",
        "     Total Investment             0.00    Marker Direction Mode   [forward]",
        "     ----------------------------------------------------------------------",
        "     Enter letter in [ ] or use arrow keys to move marker to desired field.",
        "     [a]mortize,[c]hange,[e]xit,[g]raph,[h]elp,[n]ewloan,[r]ead,[s]ave:",
        test_support::PLAN_HINT_ROW,
        "",
    };
    // Terminal rows count from 1 and the array from 0. Row 25 is checked as blank, below the hint
    // on row 24.
    for (int r = 1; r <= 25; ++r) EXPECT_EQ(term.row(r), padded(expected[r - 1])) << "row " << r;
    EXPECT_EQ(term.cursor_row(), 23);
    // The key line ends in column 71; one blank follows, and the cursor waits in column 73.
    EXPECT_EQ(term.cursor_column(), 73);
    EXPECT_TRUE(term.cursor_visible());
}

TEST(FirstScreen, StandsAsDrawnWithTheMarkerOnTheTitle) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    expect_first_screen(term);
}

TEST(FirstScreen, KeysWithoutMeaningChangeNothing) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    // One session takes all the keys in turn, so a lasting effect of an early key would also show
    // after later ones. An escape sequence has to be swallowed whole, or its last bytes would
    // count as keys of their own. Ctrl-D (\x04) is here because in key mode it is a plain byte,
    // not end of input.
    const char* keys[] = {
        "x",      "o",       "\x1b",     "\x1bOP", "\x1b[11~", "\x1b[[A", "\x1b[1;5A",
        "\x1b[H", "\x1b[6~", "\xc3\xa9", "\x1bx",  "\x7f",     "\x04",
    };
    for (const char* key : keys) {
        term.press(key);
        SCOPED_TRACE(testing::Message() << "after key bytes of length " << std::string(key).size());
        expect_first_screen(term);
    }
    // The screen was not drawn again: nothing but the first screen was written.
    EXPECT_EQ(term.raw_output().find("\x1b[2J"), term.raw_output().rfind("\x1b[2J"));
}

TEST(Exit, RepliesThatEndTheRun) {
    for (const char* key : {"e", "E", "0"}) {
        for (const char* reply : {"y", "Y", "yes", "0"}) {
            SCOPED_TRACE(testing::Message() << key << " then " << reply);
            // Each pair needs a program of its own, since an accepted reply ends it: three keys
            // times four replies make twelve runs.
            TerminalSession term;
            ASSERT_TRUE(term.settle());
            term.press(key);
            EXPECT_EQ(term.row(22), padded(""));
            EXPECT_EQ(
                term.row(23),
                padded("     Press [y]es and [Enter] to comfirm exiting tallyvista program:"));
            EXPECT_EQ(term.cursor_column(), 69);
            term.type(std::string(reply) + "\r");
            int status = term.wait_exit();
            // WEXITSTATUS means something only after a normal exit, so this check must stop the
            // test first.
            ASSERT_TRUE(WIFEXITED(status));
            EXPECT_EQ(WEXITSTATUS(status), 0);
            EXPECT_EQ(term.row(1), padded(""));
            EXPECT_EQ(
                term.row(2),
                padded(" Tallyvista can be configured to run on DOS, VMS, and UNIX machines."));
            EXPECT_TRUE(term.cursor_visible());
        }
    }
}

// A quick typist (or a paste) sends the command and its reply before the
// prompt is up: Enter then arrives while keys are still read one by one.
TEST(Exit, ReplyTypedAheadOfThePrompt) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.type("ey\r");
    int status = term.wait_exit();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(Exit, OtherRepliesRedrawTheScreen) {
    // A reply with a blank before the y is declined, so replies are not trimmed; the empty one is
    // Enter alone.
    for (const char* reply : {"n", "o", "", " y", "x"}) {
        SCOPED_TRACE(testing::Message() << "reply '" << reply << "'");
        TerminalSession term;
        ASSERT_TRUE(term.settle());
        term.press("e");
        term.press(std::string(reply) + "\r");
        ASSERT_FALSE(term.exited());
        expect_first_screen(term);
    }
}

TEST(Terminal, ModesAreKeyModeWhileWaitingAndRestoredAfterCtrlC) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    termios modes = term.modes();
    EXPECT_FALSE(modes.c_lflag & ICANON);
    EXPECT_FALSE(modes.c_lflag & ECHO);
    // ISIG stays on so that Ctrl-C still raises a signal while keys are read one by one, and OPOST
    // so that output is still processed as usual.
    EXPECT_TRUE(modes.c_lflag & ISIG);
    EXPECT_TRUE(modes.c_oflag & OPOST);

    term.type("\x03");
    int status = term.wait_exit();
    // The program must die of the signal itself, not exit with a code, and still put the terminal
    // back first.
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(WTERMSIG(status), SIGINT);
    termios after = term.modes();
    const termios& before = term.original_modes();
    EXPECT_EQ(after.c_lflag, before.c_lflag);
    EXPECT_EQ(after.c_iflag, before.c_iflag);
    EXPECT_EQ(after.c_oflag, before.c_oflag);
    EXPECT_TRUE(term.cursor_visible());
}

TEST(Terminal, PromptEchoesAndEditsTheReplyInKeyMode) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.press("e");
    // The program edits the line itself, so that a repaint can show it.
    termios modes = term.modes();
    EXPECT_FALSE(modes.c_lflag & ICANON);
    EXPECT_FALSE(modes.c_lflag & ECHO);
    term.press("n");
    EXPECT_EQ(term.row(23),
              padded("     Press [y]es and [Enter] to comfirm exiting tallyvista program: n"));
    EXPECT_EQ(term.cursor_column(), 70);
    // "n", erased, then "y" gives "y".
    term.type("\x7fy\r");
    // Were the erase ignored, the reply would still begin with n, so the exit also proves the
    // edit.
    int status = term.wait_exit();
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 0);
}

TEST(PipedInput, EndsOnExitReplyAndAtEndOfInput) {
    struct Case {
        const char* input;
        const char* why;
    };
    // In "xe\n" the x does nothing, e opens the prompt, the newline is an empty reply that
    // declines, and the next read meets the end of input. Running out of input is a normal end
    // with status 0 and the farewell, never an endless wait for a key.
    const Case cases[] = {
        {"ey\n", "exit confirmed"},
        {"", "end of input at the first key"},
        {"xe\n", "declined exit, then end of input"},
        {"e", "end of input in the reply, then at the next key"},
    };
    for (const Case& c : cases) {
        std::string output;
        int status = run_with_piped_input(c.input, &output);
        ASSERT_TRUE(WIFEXITED(status)) << c.why;
        EXPECT_EQ(WEXITSTATUS(status), 0) << c.why;
        EXPECT_NE(
            output.find("Tallyvista can be configured to run on DOS, VMS, and UNIX machines."),
            std::string::npos)
            << c.why;
    }
}

}  // namespace

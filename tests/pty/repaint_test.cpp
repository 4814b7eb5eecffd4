// The screen repaired after something else wrote on the terminal: Ctrl-L and
// display send every cell again, and so does a save to the terminal itself.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/screen_rows.h"
#include "terminal_session.h"

namespace {

// The worked loan of 12000 with 2000 down over 12 months at 12 %, typed
// ahead through the six new-loan prompts.
constexpr char LOAN_ON_SCREEN[] = "n\r1-2024\r12000\r2000\r12\r12\r";

struct ScreenState {
    std::vector<std::string> rows;
    int cursor_row;
    int cursor_column;
    bool cursor_visible;
};

ScreenState screen_state(const TerminalSession& term) {
    ScreenState shot{{}, term.cursor_row(), term.cursor_column(), term.cursor_visible()};
    for (int r = 1; r <= 25; ++r) shot.rows.push_back(term.row(r));
    return shot;
}

void expect_screen_state(const ScreenState& actual, const ScreenState& expected) {
    for (std::size_t r = 0; r < expected.rows.size(); ++r)
        EXPECT_EQ(actual.rows[r], expected.rows[r]) << "row " << r + 1;
    EXPECT_EQ(actual.cursor_row, expected.cursor_row);
    EXPECT_EQ(actual.cursor_column, expected.cursor_column);
    EXPECT_EQ(actual.cursor_visible, expected.cursor_visible);
}

// A background job writing to the terminal, as `(sleep 1; echo NOISE) &`
// does: enough lines to scroll the whole worksheet away.
void write_noise(TerminalSession& term) {
    int device = open(term.device_name().c_str(), O_WRONLY | O_NOCTTY);
    ASSERT_GE(device, 0);
    std::string noise;
    for (int i = 0; i < 30; ++i) noise += "BACKGROUND-NOISE\n";
    ASSERT_EQ(write(device, noise.data(), noise.size()), static_cast<ssize_t>(noise.size()));
    close(device);
    term.settle();
}

struct RepaintCase {
    const char* name;
    const char* key;
};

void PrintTo(const RepaintCase& c, std::ostream* out) { *out << c.name; }

const RepaintCase REPAINT_KEYS[] = {
    {"CtrlL", "\x0c"},
    {"Display", "d"},
    {"DisplayCapital", "D"},
};

class RepaintTest : public testing::TestWithParam<RepaintCase> {};

TEST_P(RepaintTest, TheWholeScreenComesBackAfterNoise) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.press(LOAN_ON_SCREEN);
    const ScreenState before = screen_state(term);
    write_noise(term);
    ASSERT_NE(term.row(2), before.rows[1]) << "the noise did not reach the screen";

    term.press(GetParam().key);
    expect_screen_state(screen_state(term), before);

    // The marker moves from the cells the screen shows: off Analysis Title
    // on row 4, onto First Payment Date on row 6.
    term.press(" ");
    EXPECT_EQ(term.cell(4, 26), ' ');
    EXPECT_EQ(term.cell(6, 26), 'X');
    EXPECT_EQ(term.row(2), before.rows[1]);
    EXPECT_EQ(term.cursor_row(), 23);
    EXPECT_EQ(term.cursor_column(), 73);
}

INSTANTIATE_TEST_SUITE_P(Keys, RepaintTest, testing::ValuesIn(REPAINT_KEYS),
                         [](const testing::TestParamInfo<RepaintCase>& info) {
                             return std::string(info.param.name);
                         });

// At a prompt Ctrl-L repaints too: the prompt and the reply typed so far come
// back, and the reply goes on without it.
TEST(Repaint, CtrlLAtAPromptKeepsTheReply) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.press(LOAN_ON_SCREEN);
    term.press("  c");
    term.press("150");
    const ScreenState before = screen_state(term);
    write_noise(term);
    ASSERT_NE(term.row(2), before.rows[1]) << "the noise did not reach the screen";

    term.press("\x0c");
    expect_screen_state(screen_state(term), before);
    term.press("00\r");
    EXPECT_NE(term.row(8).find("[X]   15000.00"), std::string::npos) << term.row(8);
    EXPECT_EQ(term.row_text(24), test_support::PLAN_HINT_ROW);
}

// Ctrl-L on a screen that nothing disturbed changes nothing, and the marker
// stays where it was.
TEST(Repaint, CtrlLOnAnIntactScreenKeepsIt) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.press(LOAN_ON_SCREEN);
    term.press("  ");
    const ScreenState before = screen_state(term);
    term.press("\x0c");
    expect_screen_state(screen_state(term), before);
    term.press(" ");
    EXPECT_EQ(term.cell(8, 26), ' ');
    EXPECT_EQ(term.cell(9, 26), 'X');
}

// A save to the terminal's own device writes the report over the screen;
// the worksheet is drawn whole again afterwards.
TEST(Repaint, ASaveToTheTerminalIsDrawnOver) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.press(LOAN_ON_SCREEN);
    term.press("c/dev/tty\r");
    const ScreenState before = screen_state(term);
    ASSERT_NE(before.rows[3].find("/dev/tty"), std::string::npos) << before.rows[3];
    term.press("s\r");
    // As before, with the note of the save below the command prompt.
    ScreenState saved = before;
    saved.rows[23] = test_support::padded("     Saved in /dev/tty");
    expect_screen_state(screen_state(term), saved);
}

}  // namespace

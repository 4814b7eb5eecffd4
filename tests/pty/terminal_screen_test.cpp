// The terminal as a user's window treats it: resized, stopped and continued,
// left in every way, with titles in any script.
#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <ostream>
#include <string>
#include <vector>

#include "terminal_session.h"

namespace {

// What a screen looks like: every row, the cursor and whether it shows.
struct Snapshot {
    std::vector<std::string> rows;
    int cursor_row;
    int cursor_column;
    bool cursor_visible;
};

Snapshot snapshot(const TerminalSession& term, int rows) {
    Snapshot shot{{}, term.cursor_row(), term.cursor_column(), term.cursor_visible()};
    for (int r = 1; r <= rows; ++r) shot.rows.push_back(term.row_text(r));
    return shot;
}

void expect_same_screen(const Snapshot& actual, const Snapshot& expected) {
    ASSERT_EQ(actual.rows.size(), expected.rows.size());
    for (std::size_t r = 0; r < actual.rows.size(); ++r)
        EXPECT_EQ(actual.rows[r], expected.rows[r]) << "row " << r + 1;
    EXPECT_EQ(actual.cursor_row, expected.cursor_row);
    EXPECT_EQ(actual.cursor_column, expected.cursor_column);
    EXPECT_EQ(actual.cursor_visible, expected.cursor_visible);
}

void expect_size_notice(const TerminalSession& term, int rows, int columns) {
    // Too narrow for one line: it breaks after the semicolon.
    EXPECT_EQ(term.row_text(1), "Tallyvista needs a terminal of at least 80x24;");
    EXPECT_EQ(term.row_text(2),
              "this one is " + std::to_string(columns) + "x" + std::to_string(rows) + ".");
    for (int r = 3; r <= rows; ++r) EXPECT_EQ(term.row_text(r), "") << "row " << r;
    EXPECT_FALSE(term.cursor_visible());
}

// The worked loan of 12000 with 2000 down over 12 months at 12 %, typed
// ahead through the six new-loan prompts.
constexpr char WORKED_LOAN[] = "n\r1-2024\r12000\r2000\r12\r12\r";

struct ScreenCase {
    const char* name;
    const char* keys;     // from the first screen to the screen under test
    const char* ignored;  // typed while the window is too small
};

const ScreenCase SCREENS[] = {
    {"MainScreen", "", "e"},
    {"PromptWithTypedText", "cMy C", "ar\r"},
    {"AmortizationPage", "a", "\r"},
    {"HelpPage", "h", "\r"},
    {"Graph", "g", "\r"},
    {"PlanScreen", "p", "\r"},
    {"PlanChart", "pg", "\r"},
};

// Test names come from the case names; GoogleTest prints the case by it too.
void PrintTo(const ScreenCase& c, std::ostream* out) { *out << c.name; }

class ResizeTest : public testing::TestWithParam<ScreenCase> {};

// Too small, then exactly large enough, then as large as before: the screen
// comes back whole, and keys typed meanwhile did nothing.
TEST_P(ResizeTest, TooSmallThenLargeEnoughRedrawsTheScreen) {
    const ScreenCase& c = GetParam();
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.press(WORKED_LOAN);
    term.press(c.keys);
    const Snapshot before = snapshot(term, 25);
    ASSERT_TRUE(term.alternate_screen());

    term.resize(20, 60);
    ASSERT_TRUE(term.settle());
    expect_size_notice(term, 20, 60);
    term.press(c.ignored);
    expect_size_notice(term, 20, 60);

    // 80 x 24 holds every screen: rows 1 to 23 and the cursor as before.
    term.resize(24, 80);
    ASSERT_TRUE(term.settle());
    Snapshot at_least = before;
    at_least.rows.resize(24);
    expect_same_screen(snapshot(term, 24), at_least);

    term.resize(25, 80);
    ASSERT_TRUE(term.settle());
    expect_same_screen(snapshot(term, 25), before);
}

INSTANTIATE_TEST_SUITE_P(EveryKindOfScreen, ResizeTest, testing::ValuesIn(SCREENS),
                         [](const testing::TestParamInfo<ScreenCase>& info) {
                             return std::string(info.param.name);
                         });

TEST(Resize, StartedTooSmallShowsWhatItNeedsThenTheFirstScreen) {
    TerminalSession::Options options;
    options.rows = 20;
    options.columns = 60;
    TerminalSession term(options);
    ASSERT_TRUE(term.settle());
    expect_size_notice(term, 20, 60);
    term.press("e");

    term.resize(25, 100);
    ASSERT_TRUE(term.settle());
    EXPECT_EQ(term.row_text(2),
              "     Tallyvista 1.1                       Copyright (c) Tallyvista Software");
    EXPECT_EQ(term.row_text(4),
              "     Analysis Title     [X]   Devoziro    Insufficient Data - Need Input");
    EXPECT_EQ(term.row_text(23),
              "     [a]mortize,[c]hange,[e]xit,[g]raph,[h]elp,[n]ewloan,[r]ead,[s]ave:");
    EXPECT_EQ(term.cursor_row(), 23);
    EXPECT_EQ(term.cursor_column(), 73);
    EXPECT_TRUE(term.cursor_visible());
}

// The shell's text before the program starts, the cursor below it.
const std::string EARLIER_OUTPUT = "$ echo earlier\r\nearlier\r\n$ tallyvista\r\n";

void expect_shell_screen(const TerminalSession& term) {
    EXPECT_FALSE(term.alternate_screen());
    EXPECT_EQ(term.row_text(1), "$ echo earlier");
    EXPECT_EQ(term.row_text(2), "earlier");
    EXPECT_EQ(term.row_text(3), "$ tallyvista");
    EXPECT_TRUE(term.cursor_visible());
}

TEST(Resume, AtAPromptShowsThePromptAndTheTextTypedSoFar) {
    TerminalSession::Options options;
    options.job_control = true;
    options.earlier_output = EARLIER_OUTPUT;
    TerminalSession term(options);
    ASSERT_TRUE(term.settle());
    term.press("cMy C");
    const Snapshot prompt = snapshot(term, 25);
    EXPECT_EQ(prompt.rows[22], "     Enter analysis title (10 char max) (Devoziro) : My C");

    term.type("\x1a");
    for (int i = 0; i < 1000 && term.process_state() != 'T'; ++i) usleep(2000);
    ASSERT_EQ(term.process_state(), 'T');
    term.settle(200);
    expect_shell_screen(term);
    for (int r = 4; r <= 25; ++r) EXPECT_EQ(term.row_text(r), "") << "row " << r;

    term.send_signal(SIGCONT);
    ASSERT_TRUE(term.settle());
    EXPECT_TRUE(term.alternate_screen());
    expect_same_screen(snapshot(term, 25), prompt);
    term.press("ar\r");
    EXPECT_EQ(term.row_text(4).substr(0, 38), "     Analysis Title     [X]     My Car");
}

struct WayOut {
    const char* name;
    const char* keys;   // pressed, each frame drawn
    const char* last;   // typed, then the program ends
    int signal_number;  // sent after the keys instead; 0 for none
    int ended_by;       // the signal the program ends with; 0 for exit status 0
};

const WayOut WAYS_OUT[] = {
    {"Exit", "e", "y\r", 0, 0},
    {"CtrlC", "", "\x03", 0, SIGINT},
    {"CtrlCAtAPrompt", "c12", "\x03", 0, SIGINT},
    {"Terminate", "", "", SIGTERM, SIGTERM},
    {"HangUp", "", "", SIGHUP, SIGHUP},
    {"Crash", "", "", SIGABRT, SIGABRT},
};

void PrintTo(const WayOut& way, std::ostream* out) { *out << way.name; }

class WayOutTest : public testing::TestWithParam<WayOut> {};

// Every way out gives the shell its screen back as it was; only a confirmed
// exit adds the closing notice below it.
TEST_P(WayOutTest, GivesTheShellItsScreenBack) {
    const WayOut& way = GetParam();
    TerminalSession::Options options;
    options.earlier_output = EARLIER_OUTPUT;
    TerminalSession term(options);
    ASSERT_TRUE(term.settle());
    EXPECT_TRUE(term.alternate_screen());
    EXPECT_EQ(term.row_text(3),
              "     ----------------------------------------------------------------------");
    term.press(way.keys);
    term.type(way.last);
    if (way.signal_number != 0) term.send_signal(way.signal_number);
    int status = term.wait_exit();
    if (way.ended_by == 0) {
        ASSERT_TRUE(WIFEXITED(status));
        EXPECT_EQ(WEXITSTATUS(status), 0);
    } else {
        ASSERT_TRUE(WIFSIGNALED(status));
        EXPECT_EQ(WTERMSIG(status), way.ended_by);
    }
    expect_shell_screen(term);
    if (way.ended_by == 0) {
        EXPECT_EQ(term.row_text(4), "");
        EXPECT_EQ(term.row_text(5),
                  " Tallyvista can be configured to run on DOS, VMS, and UNIX machines.");
    } else {
        for (int r = 4; r <= 25; ++r) EXPECT_EQ(term.row_text(r), "") << "row " << r;
        EXPECT_EQ(term.cursor_row(), 4);
        EXPECT_EQ(term.cursor_column(), 1);
    }
}

INSTANTIATE_TEST_SUITE_P(EveryWay, WayOutTest, testing::ValuesIn(WAYS_OUT),
                         [](const testing::TestParamInfo<WayOut>& info) {
                             return std::string(info.param.name);
                         });

struct TitleCase {
    const char* name;
    const char* typed;  // at the title prompt, Enter included
    const char* shown;  // row 4 from column 1 to the end of the title
};

const TitleCase TITLES[] = {
    // Counted in characters and aligned by columns.
    {"EightAccentedCharacters", "Crédit€€\r", "     Analysis Title     [X]   Crédit€€"},
    {"AccentsAndASpace", "Déjà vu\r", "     Analysis Title     [X]    Déjà vu"},
    {"WideCharacters", "日本語\r", "     Analysis Title     [X]     日本語"},
    {"TenWideColumns", "日本語日本\r", "     Analysis Title     [X] 日本語日本"},
    // A Backspace takes a whole character back.
    {"BackspaceOverAnAccent",
     "Cré\x7f"
     "e\r",
     "     Analysis Title     [X]        Cre"},
    {"BackspaceOverAWideCharacter", "日本\x08\r", "     Analysis Title     [X]         日"},
    {"EraseTheLineAndTypeAgain", "wrong\x15right\r", "     Analysis Title     [X]      right"},
    {"EraseTheLastWord", "a few\x17word\r", "     Analysis Title     [X]     a word"},
    // Refused: the title stays.
    {"ElevenCharacters", "Crédit€€€€€\r", "     Analysis Title     [X]   Devoziro"},
    {"TwelveColumns", "日本語日本語\r", "     Analysis Title     [X]   Devoziro"},
    {"InvalidUtf8", "ab\xff\r", "     Analysis Title     [X]   Devoziro"},
    {"ControlCharacter", "a\x01z\r", "     Analysis Title     [X]   Devoziro"},
};

void PrintTo(const TitleCase& c, std::ostream* out) { *out << c.name; }

class TitleTest : public testing::TestWithParam<TitleCase> {};

TEST_P(TitleTest, StandsRightAlignedInTenColumns) {
    const TitleCase& c = GetParam();
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.press("c");
    term.press(c.typed);
    EXPECT_EQ(term.row_text(4).substr(0, std::string(c.shown).size()), c.shown);
    // The rest of the row keeps its columns.
    EXPECT_EQ(term.row(4).substr(38), "    Insufficient Data - Need Input" + std::string(8, ' '));
}

INSTANTIATE_TEST_SUITE_P(Typed, TitleTest, testing::ValuesIn(TITLES),
                         [](const testing::TestParamInfo<TitleCase>& info) {
                             return std::string(info.param.name);
                         });

// The two marker cells change and nothing else: the cursor hidden, moved to
// each cell and back after the command prompt, and shown again.
TEST(Frames, OneMarkerMoveWritesTheTwoCellsOnly) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    std::size_t before = term.raw_output().size();
    term.press(" ");
    const std::string sent = term.raw_output().substr(before);
    EXPECT_EQ(sent, "\x1b[?25l\x1b[4;26H \x1b[6;26HX\x1b[23;73H\x1b[?25h");
    EXPECT_LE(sent.size(), 40u);
    EXPECT_EQ(term.row_text(4).substr(0, 28), "     Analysis Title     [ ] ");
    EXPECT_EQ(term.row_text(6).substr(0, 28), "     First Payment Date [X] ");
    EXPECT_EQ(term.cursor_row(), 23);
    EXPECT_EQ(term.cursor_column(), 73);
    EXPECT_TRUE(term.cursor_visible());
}

// A redraw that changes nothing sends nothing: the graph refused a second
// time on an empty worksheet draws the main screen as it stands. (Display
// sends the whole screen on purpose.)
TEST(Frames, RedrawWithoutChangeSendsNothing) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.press("g");
    std::size_t before = term.raw_output().size();
    term.press("g");
    EXPECT_EQ(term.raw_output().size(), before);
}

}  // namespace

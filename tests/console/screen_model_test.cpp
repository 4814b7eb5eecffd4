/*
 * Checks the in-memory console screen from both sides: bytes fed in must give the expected rows
 * and cursor, and frames written out must bring a terminal to the same picture. The feed tests go
 * from bytes through feed_screen to the model and compare its state. The frame tests also hold a
 * ScreenGrid and a TerminalCursor that stand for what the terminal shows, so the same pair has to
 * go from one frame call to the next. Some tests spell out the exact bytes of a frame; the last
 * one plays frames into libvterm and compares only the resulting picture.
 */
#include "console/screen_model.h"
#include "console/frame_encoder.h"
#include "console/screen_parser.h"

#include <gtest/gtest.h>
#include <vterm.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/utf8_encoding.h"

namespace {

ScreenModel model_of(int rows, int columns) {
    ScreenModel model;
    resize_screen(model, rows, columns);
    return model;
}

// Trailing blanks are cut, so a row erased with spaces and a row never written compare equal, and
// expected rows need no padding to the full width.
std::vector<std::string> rows_of(const ScreenModel& model, int count) {
    std::vector<std::string> rows;
    for (int r = 0; r < count; ++r) {
        std::string text = screen_row_text(model.grid, r);
        while (!text.empty() && text.back() == ' ') text.pop_back();
        rows.push_back(text);
    }
    return rows;
}

struct FeedCase {
    const char* name;
    std::vector<std::string> feeds;  // written one after another, each read at once
    // The length of this list decides how many rows are compared; a closing "" checks that nothing
    // spilled into the next row.
    std::vector<std::string> rows;   // the first rows, without trailing blanks
    int cursor_row;                  // counted from 0
    int cursor_column;
    // True after a character lands in the last column: 80 characters leave the cursor at column
    // 79, and only the next printed one moves to row 1.
    bool wrap_pending;
    bool cursor_visible;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FeedCase.
void PrintTo(const FeedCase& c, std::ostream* out) { *out << c.name; }

// As wide as the model in FeedTest, and defined above FEEDS because the table copies it during
// initialization, which runs in order of definition.
const std::string EIGHTY(80, '8');

// Positions in the escape sequences count from 1, the expected ones from 0: "\x1b[2;3Hq" puts q at
// row 1, column 2 and leaves the cursor at column 3. Literals such as "a\xff" "b" are split
// because a hex escape would otherwise take the b as another digit.
const FeedCase FEEDS[] = {
    {"LineEndsStartTheNextRow", {"ab\ncd"}, {"ab", "cd", ""}, 1, 2, false, true},
    {"ClearAndMove", {"xyz\x1b[H\x1b[2J\x1b[2;3Hq"}, {"", "  q", ""}, 1, 3, false, true},
    {"MoveWithoutColumn", {"\x1b[3Hq"}, {"", "", "q"}, 2, 1, false, true},
    {"DeleteLineMovesTheRowsBelowUp",
     {"1\n2\n3\n4", "\x1b[2;1H\x1b[M"},
     {"1", "3", "4", ""},
     1,
     0,
     false,
     true},
    {"DeleteTwoLines", {"1\n2\n3\n4", "\x1b[2;1H\x1b[M\x1b[M"}, {"1", "4", ""}, 1, 0, false, true},
    {"TextWrapsAtTheLastColumn", {EIGHTY + "x"}, {EIGHTY, "x"}, 1, 1, false, true},
    {"FullRowThenLineEndGivesNoEmptyRow", {EIGHTY + "\nx"}, {EIGHTY, "x"}, 1, 1, false, true},
    {"FullRowWaitsToWrap", {EIGHTY}, {EIGHTY, ""}, 0, 79, true, true},
    {"TabToTheNextStopOfEight", {"a\tb\t\tc"}, {"a       b               c"}, 0, 25, false, true},
    {"WideCharactersTakeTwoColumns", {"日本x"}, {"日本x"}, 0, 5, false, true},
    {"WideCharacterAtTheLastColumnWraps",
     {std::string(79, '-') + "日"},
     {std::string(79, '-'), "日"},
     1,
     2,
     false,
     true},
    {"HalfAWideCharacterOverwrittenBlanksTheOther",
     {"日本", "\rx\x1b[1;4Hy"},
     {"x  y"},
     0,
     4,
     false,
     true},
    {"CombiningMarkJoinsItsCharacter", {"e\xcc\x81!"}, {"e\xcc\x81!"}, 0, 2, false, true},
    {"InvalidBytesShowTheReplacementCharacter",
     {"a\xff"
      "b\xe2\x82z"},
     {"a\xef\xbf\xbd"
      "b\xef\xbf\xbdz"},
     0,
     5,
     false,
     true},
    {"CharacterCutByAFeed", {"\xe2", "\x82", "\xac!"}, {"€!"}, 0, 2, false, true},
    {"SequenceCutByAFeed", {"ab\x1b[", "2;", "5Hc"}, {"ab", "    c"}, 1, 5, false, true},
    {"BackspaceWalksBackOverTheWrap",
     {EIGHTY + "x", "\b \b\b \b"},
     {std::string(79, '8'), ""},
     0,
     79,
     false,
     true},
    {"ForwardWithinTheRow",
     {"ab\x1b[3Cc\x1b[99Cd"},
     {"ab   c" + std::string(73, ' ') + "d"},
     0,
     79,
     true,
     true},
    {"EraseToTheEndOfTheRow", {"abcdef\nxyz", "\x1b[1;3H\x1b[K"}, {"ab", "xyz"}, 0, 2, false, true},
    {"EraseFromTheRightHalfOfAWideCharacter",
     {"a日b", "\x1b[1;3H\x1b[K"},
     {"a"},
     0,
     2,
     false,
     true},
    {"CursorHiddenAndShown", {"\x1b[?25l"}, {""}, 0, 0, false, false},
    {"CursorShownAgain", {"\x1b[?25l\x1b[?25h"}, {""}, 0, 0, false, true},
    {"OtherControlsShowNothing",
     {"a\x07\x01\x7f"
      "b\x1b"
      "7c"},
     {"abc"},
     0,
     3,
     false,
     true},
};

class FeedTest : public testing::TestWithParam<FeedCase> {};

TEST_P(FeedTest, ReadsTheProgramsBytesAsATerminalDoes) {
    const FeedCase& c = GetParam();
    ScreenModel model = model_of(24, 80);
    // Each piece is a call of its own, so a character or escape sequence cut between two pieces
    // passes only if the model carries the unfinished part over.
    for (const std::string& bytes : c.feeds) feed_screen(model, bytes);
    EXPECT_EQ(rows_of(model, static_cast<int>(c.rows.size())), c.rows);
    EXPECT_EQ(model.cursor_row, c.cursor_row);
    EXPECT_EQ(model.cursor_column, c.cursor_column);
    EXPECT_EQ(model.wrap_pending, c.wrap_pending);
    EXPECT_EQ(model.cursor_visible, c.cursor_visible);
}

INSTANTIATE_TEST_SUITE_P(Bytes, FeedTest, testing::ValuesIn(FEEDS),
                         [](const testing::TestParamInfo<FeedCase>& info) {
                             // Becomes part of the test's name, so case names must be unique and
                             // contain no spaces or punctuation.
                             return std::string(info.param.name);
                         });

// 25 lines, each with its line end, need 26 rows. Two scroll off the 24, so "3" is on top, "25" is
// in row 22 and the cursor waits in the empty row 23.
TEST(ScreenModel, ScrollsAtTheBottom) {
    ScreenModel model = model_of(24, 80);
    for (int line = 1; line <= 25; ++line) feed_screen(model, std::to_string(line) + "\n");
    EXPECT_EQ(rows_of(model, 1)[0], "3");
    EXPECT_EQ(rows_of(model, 24)[22], "25");
    EXPECT_EQ(model.cursor_row, 23);
}

// "bottom" starts at column 69 and leaves the cursor at row 24, column 75. Losing that row pulls
// the cursor up to row 23, while its column stays.
TEST(ScreenModel, ResizeKeepsTheTopLeftCorner) {
    ScreenModel model = model_of(25, 80);
    feed_screen(model, "top\x1b[25;70Hbottom");
    resize_screen(model, 24, 100);
    EXPECT_EQ(rows_of(model, 1)[0], "top");
    EXPECT_EQ(model.grid.columns, 100);
    EXPECT_EQ(model.cursor_row, 23);
    EXPECT_EQ(model.cursor_column, 75);
}

// The frame after a model change, from a terminal in step with the model before.
std::string frame_after(ScreenModel& model, const std::string& before, const std::string& change) {
    ScreenGrid shown;
    TerminalCursor cursor;
    std::string frame;
    feed_screen(model, before);
    append_screen_repaint(model, shown, cursor, frame);
    // The repaint only brings shown and cursor level with the model; its bytes are dropped so that
    // the result holds the change alone.
    frame.clear();
    feed_screen(model, change);
    append_screen_frame(model, shown, cursor, frame);
    return frame;
}

TEST(Frames, WriteOnlyTheChangedCellsWithMergedMoves) {
    struct Case {
        const char* name;
        std::string before;
        std::string change;
        std::string frame;
    };
    // In the long gap, X leaves the cursor at column 1 and Y belongs at 15: the move "\x1b[14C"
    // takes 5 bytes against 14 cells. In the short gap, "bc" is shorter than any move. After the
    // erase the cursor is still at column 2, and the model's is at 12, hence "\x1b[10C".
    const Case cases[] = {
        {"NothingChanged", "abc", "\x1b[1;1Habc", ""},
        {"TypedAtTheCursor", "prompt: ", "7", "7"},
        {"TwoCellsApart", "\x1b[4;26HX\x1b[23;73H",
         "\x1b[?25l\x1b[4;26H \x1b[6;26HX\x1b[23;73H\x1b[?25h",
         "\x1b[?25l\x1b[4;26H \x1b[6;26HX\x1b[23;73H\x1b[?25h"},
        // Unchanged cells between two changes are written again when that
        // is shorter than a move.
        {"ShortGapRewritten", "abcdef", "\x1b[1;1HX\x1b[1;4HY", "\x1b[?25l\x1b[HXbcY\x1b[?25h"},
        {"LongGapMovedOver", "abcdefghijklmnop", "\x1b[1;1HX\x1b[1;16HY\x1b[1;17H",
         "\x1b[?25l\x1b[HX\x1b[14CY\x1b[?25h"},
        {"RestOfTheRowErased", "0123456789",
         "\x1b[1;3H"
         "          ",
         "\x1b[?25l\x1b[1;3H\x1b[K\x1b[10C\x1b[?25h"},
        {"WideCharacterOverNarrow", "ab", "\r日", "\x1b[?25l\x1b[H日\x1b[?25h"},
        {"HiddenCursorStaysHidden", "\x1b[?25l", "x", "x"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ScreenModel model = model_of(25, 80);
        // Printed forms are compared so that a failure shows escape bytes readably.
        EXPECT_EQ(testing::PrintToString(frame_after(model, c.before, c.change)),
                  testing::PrintToString(c.frame));
    }
}

TEST(Frames, RepaintClearsAndDrawsEveryCell) {
    ScreenModel model = model_of(25, 80);
    feed_screen(model, "\n     Title\x1b[3;6Hsecond");
    ScreenGrid shown;
    TerminalCursor cursor;
    std::string frame;
    append_screen_repaint(model, shown, cursor, frame);
    // Leading blanks are skipped, since the clear already left them blank. No final move is needed
    // because "second" ends where the model's cursor is.
    EXPECT_EQ(frame, "\x1b[?25l\x1b[H\x1b[2J\x1b[2;6HTitle\x1b[3;6Hsecond\x1b[?25h");
}

// A terminal emulator reads every frame: after each one it shows what the
// model holds, cell by cell, with the cursor in its place.
class Emulator {
public:
    Emulator(int rows, int columns) : rows_(rows), columns_(columns) {
        vt_ = vterm_new(rows, columns);
        vterm_set_utf8(vt_, 1);
        // The screen belongs to the VTerm, so the destructor frees only vt_.
        screen_ = vterm_obtain_screen(vt_);
        vterm_screen_reset(screen_, 1);
    }
    ~Emulator() { vterm_free(vt_); }
    // A copy would free the same VTerm a second time.
    Emulator(const Emulator&) = delete;
    Emulator& operator=(const Emulator&) = delete;

    void write(const std::string& bytes) { vterm_input_write(vt_, bytes.data(), bytes.size()); }

    void expect_shows(const ScreenModel& model) const {
        for (int r = 0; r < rows_; ++r) {
            std::string text;
            for (int c = 0; c < columns_; ++c) {
                VTermScreenCell cell{};
                vterm_screen_get_cell(screen_, VTermPos{r, c}, &cell);
                // libvterm marks the right half of a wide character this way; skipping it makes
                // the character count once in the text.
                if (cell.chars[0] == UINT32_MAX) continue;
                // A cell never written holds no character, where the model's row text has a space.
                if (cell.chars[0] == 0) {
                    text += ' ';
                    continue;
                }
                // Further entries are combining marks. A full cell has no closing zero, so the
                // array size must also end the loop.
                for (int i = 0; i < VTERM_MAX_CHARS_PER_CELL && cell.chars[i] != 0; ++i)
                    test_support::append_utf8(text, cell.chars[i]);
            }
            EXPECT_EQ(text, screen_row_text(model.grid, r)) << "row " << r;
        }
        VTermPos pos{};
        vterm_state_get_cursorpos(vterm_obtain_state(vt_), &pos);
        EXPECT_EQ(pos.row, model.cursor_row);
        EXPECT_EQ(pos.col, model.cursor_column);
    }

private:
    int rows_;
    int columns_;
    VTerm* vt_;
    VTermScreen* screen_;
};

TEST(Frames, KeepATerminalInStepWithTheModel) {
    // The steps build on each other and their order matters: the fourth overwrites halves of the
    // wide characters that the third drew at columns 30 to 35.
    const std::string steps[] = {
        "\x1b[H\x1b[2J\n     Analysis Title     [X]   Devoziro\n\n     First [ ]\n",
        "\x1b[4;26H \x1b[6;12HX\x1b[23;73H",
        "\x1b[4;30H日本語 wide\x1b[23;1H",
        "\x1b[4;31Hn\x1b[4;34H\xc3\xa9\xcc\x81",  // halves of wide characters, a combining mark
        "\x1b[22;1H\x1b[M\x1b[M\n     Enter a title : ",
        "abc\b \b",
        std::string(200, 'w'),  // wraps and scrolls at the bottom
        "\x1b[H\x1b[2J" + std::string(20, '\n') + "     short",
        "\x1b[1;79H日x",  // a wide character that does not fit wraps
    };
    ScreenModel model = model_of(25, 80);
    Emulator terminal(25, 80);
    // Kept across all steps, so an error in one frame also shows in later ones. No repaint comes
    // first: the first frame starts from an empty grid and must fill a fresh terminal.
    ScreenGrid shown;
    TerminalCursor cursor;
    for (const std::string& step : steps) {
        SCOPED_TRACE(testing::PrintToString(step));
        feed_screen(model, step);
        std::string frame;
        append_screen_frame(model, shown, cursor, frame);
        terminal.write(frame);
        terminal.expect_shows(model);
    }
}

}  // namespace

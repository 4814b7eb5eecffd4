// A reply longer than its row: it scrolls within the prompt's row, and the
// rest of the screen stays as it was.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "support/screen_rows.h"
#include "terminal_session.h"

namespace {

using test_support::padded;
using test_support::screen_rows;

// The worked loan of 12000 with 2000 down over 12 months at 12 %, typed
// ahead through the six new-loan prompts.
constexpr char LOAN_FOR_REPLIES[] = "n\r1-2024\r12000\r2000\r12\r12\r";

// A paste far longer than any row, as a slip of the mouse gives.
constexpr std::size_t PASTE_LENGTH = 3000;

struct LongReplyCase {
    const char* name;
    const char* marker;  // marker steps to the field
    const char* keys;    // from the main screen to the prompt
    const char* prompt;  // as it stands on row 23 from column 6
    char pasted;         // the character pasted
    const char* after;   // keys after the Enter that refuses it, back to the main screen
};

void PrintTo(const LongReplyCase& c, std::ostream* out) { *out << c.name; }

const LongReplyCase LONG_REPLIES[] = {
    {"PurchasePrice", "  ", "c", "Enter purchase price (af + dp) (12000.00) : ", '7', ""},
    {"Title", "", "c", "Enter analysis title (10 char max) (Devoziro) : ", 'w', ""},
    // The refusal of a name is a message held until Enter.
    {"SaveName", "", "s", "Enter analysis file to save (10 char max) (Devoziro) : ", 'w', "\r"},
};

class LongReplyTest : public testing::TestWithParam<LongReplyCase> {};

TEST_P(LongReplyTest, ScrollsWithinItsRowAndIsRefused) {
    const LongReplyCase& c = GetParam();
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.press(LOAN_FOR_REPLIES);
    term.press(c.marker);
    const std::vector<std::string> main_screen = screen_rows(term, 1, 23);
    term.press(c.keys);
    const std::vector<std::string> at_prompt = screen_rows(term, 1, 22);
    const std::string prompt = std::string("     ") + c.prompt;
    ASSERT_EQ(term.row(23), padded(prompt));

    term.press(std::string(PASTE_LENGTH, c.pasted));
    EXPECT_EQ(screen_rows(term, 1, 22), at_prompt);
    // '<' stands for what is out of sight; the last column stays for the cursor.
    const std::size_t shown = test_support::SCREEN_COLUMNS - prompt.size() - 2;
    EXPECT_EQ(term.row(23), padded(prompt + "<" + std::string(shown, c.pasted)));
    EXPECT_EQ(term.row_text(24), "");
    EXPECT_EQ(term.row_text(25), "");
    EXPECT_EQ(term.cursor_row(), 23);
    EXPECT_EQ(term.cursor_column(), 80);
    EXPECT_TRUE(term.cursor_visible());

    // Refused as too long, never cut to fit: the worksheet is as it was.
    term.press("\r");
    term.press(c.after);
    EXPECT_EQ(screen_rows(term, 1, 23), main_screen);
}

INSTANTIATE_TEST_SUITE_P(Prompts, LongReplyTest, testing::ValuesIn(LONG_REPLIES),
                         [](const testing::TestParamInfo<LongReplyCase>& info) {
                             return std::string(info.param.name);
                         });

struct NameMessageCase {
    const char* name;
    const char* command;  // s or r
    std::string reply;    // typed or pasted at the name prompt
    const char* message;  // row 24 once Enter refuses it
};

void PrintTo(const NameMessageCase& c, std::ostream* out) { *out << c.name; }

const std::string LONG_NAME_MESSAGE =
    " %ERROR : " + std::string(37, 'w') + "... is longer than 10 characters";

std::string repeated(const std::string& text, int times) {
    std::string out;
    for (int i = 0; i < times; ++i) out += text;
    return out;
}

const std::string WIDE_NAME_MESSAGE =
    " %ERROR : " + repeated("\xe6\x97\xa5", 18) + "... is longer than 10 characters";

const NameMessageCase NAME_MESSAGES[] = {
    {"SavePaste", "s", std::string(PASTE_LENGTH, 'w'), LONG_NAME_MESSAGE.c_str()},
    {"ReadPaste", "r", std::string(PASTE_LENGTH, 'w'), LONG_NAME_MESSAGE.c_str()},
    // A name that fits its row is shown whole.
    {"SaveFits", "s", std::string(40, 'w'),
     " %ERROR : wwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwwww is longer than 10 characters"},
    // Cut between whole characters: 18 of two columns, the 19th would pass 37.
    {"ReadWideCharacters", "r", repeated("\xe6\x97\xa5", 30), WIDE_NAME_MESSAGE.c_str()},
    // A control character typed into a name is shown, never written raw.
    {"SaveControlCharacter", "s", "ab\x01z", " %ERROR : Cannot open ab?z"},
};

class NameMessageTest : public testing::TestWithParam<NameMessageCase> {};

// The message for a refused name stays on row 24: the worksheet above it
// keeps its place, banner included, until Enter brings the main screen back.
TEST_P(NameMessageTest, StaysOnItsRow) {
    const NameMessageCase& c = GetParam();
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.press(LOAN_FOR_REPLIES);
    const std::vector<std::string> main_screen = screen_rows(term, 1, 23);
    // The rows above the prompt as a name only just too long leaves them.
    term.press(c.command);
    term.press("wwwwwwwwwww\r");
    const std::vector<std::string> short_name = screen_rows(term, 1, 21);
    term.press("\r");
    ASSERT_EQ(screen_rows(term, 1, 23), main_screen);

    term.press(c.command);
    term.press(c.reply);
    term.press("\r");
    EXPECT_EQ(screen_rows(term, 1, 21), short_name);
    EXPECT_EQ(term.row_text(1),
              "     Tallyvista 1.1                       Copyright (c) Tallyvista Software");
    EXPECT_EQ(term.row_text(24), c.message);
    EXPECT_EQ(term.row_text(25), "     Press [Enter] to return to main screen...");
    EXPECT_EQ(term.raw_output().find('\x01'), std::string::npos);
    term.press("\r");
    EXPECT_EQ(screen_rows(term, 1, 23), main_screen);
}

INSTANTIATE_TEST_SUITE_P(Names, NameMessageTest, testing::ValuesIn(NAME_MESSAGES),
                         [](const testing::TestParamInfo<NameMessageCase>& info) {
                             return std::string(info.param.name);
                         });

// The whole paste is still there to be erased: Ctrl-U empties the row after
// the prompt, and what is typed then is taken.
TEST(LongReply, CtrlUClearsAScrolledReply) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.press(LOAN_FOR_REPLIES);
    term.press("  c");
    const std::string prompt = "     Enter purchase price (af + dp) (12000.00) : ";
    term.press(std::string(PASTE_LENGTH, '7'));
    term.press("\x15");
    EXPECT_EQ(term.row(23), padded(prompt));
    EXPECT_EQ(term.cursor_column(), static_cast<int>(prompt.size()) + 1);
    term.press("15000\r");
    EXPECT_NE(term.row(8).find("[X]   15000.00"), std::string::npos) << term.row(8);
}

}  // namespace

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

    // A key without meaning: the reason goes, nothing else changes, and the
    // hint that names the plan comes back.
    term.press("x");
    EXPECT_EQ(screen_rows(term, 1, 23), before);
    EXPECT_EQ(term.row(24), padded(test_support::PLAN_HINT_ROW));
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
    EXPECT_EQ(term.row(24), padded(test_support::PLAN_HINT_ROW));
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

namespace {

// A loan of 300,000 less 40,000 down over 360 months at 5 %, paid from 1-2027
// to 12-2056: the month's interest on the 260,000 financed is 1083.33.
void enter_loan(TerminalSession& term) {
    term.press("n");
    term.press("\r");
    term.press("1-2027\r");
    term.press("300,000\r");
    term.press("40000\r");
    term.press("360\r");
    term.press("5\r");
}

struct ReasonCase {
    const char* name;
    int field;          // marker steps forward from the title
    const char* typed;  // the reply, Enter included
    const char* row24;  // what row 24 shows from column 6; "" for nothing
};

TEST(ReasonLine, SaysWhyEachEntryWasRefused) {
    const ReasonCase cases[] = {
        {"title too long", 0, "Elevenchars\r", "At most 10 characters"},
        {"title of two words", 0, "My Car\r", ""},
        {"date with a slash", 1, "3/1995\r", "Not a date as month-year: 3/1995"},
        {"month 0", 1, "0-2027\r", "The month must be 1 or more"},
        {"date beyond a month index", 1, "8-2730\r", "The date must be 7-2730 or earlier"},
        {"letters", 2, "abc\r", "Not a number: abc"},
        {"twelve characters", 2, "123456789012\r", "At most 11 characters"},
        {"empty reply", 2, "\r", ""},
        {"a blank first", 2, " abc\r", ""},
        {"price 0", 2, "0\r", "The purchase price must be above 0.00"},
        {"too wide for the screen", 2, "12,500,000\r",
         "A result would be too wide for its column on the screen"},
        {"down above the price", 3, "300001\r",
         "The down payment cannot be above the purchase price of 300000.00"},
        {"down -1", 3, "-1\r", "The down payment cannot be below 0.00"},
        {"term of 40000 months", 4, "40000\r", "Not a whole number from -32768 to 32767: 40000"},
        {"term of 0 months", 4, "0\r", "The term must be at least 1 month"},
        {"decimal comma", 5, "6,5\r", "Commas must group the digits in threes"},
        {"rate -0.5", 5, "-0.5\r", "The rate cannot be below 0.00"},
        {"rate 1e39", 5, "1e39\r", "Too large a number: 1e39"},
        {"balloon after the term", 6, "31\r",
         "The balloon cannot be later than the term of 30.00 years"},
        {"paid beyond the term", 7, "361\r",
         "The payments paid cannot be more than the term of 360 months"},
        {"paid -1", 7, "-1\r", "The payments paid cannot be fewer than 0"},
        {"remaining at the interest", 8, "1083.33\r",
         "The payment must be above the month's interest of 1083.33"},
        {"remaining above the balance", 8, "260000.01\r",
         "The payment cannot be above the remaining balance of 260000.00"},
        {"interest year before", 9, "2026\r", "The interest year must be from 2027 to 2056"},
        {"interest year after", 9, "2057\r", "The interest year must be from 2027 to 2056"},
        {"last before the first", 10, "12-2026\r",
         "The last payment cannot be before the first, 1-2027"},
        {"financed -1", 11, "-1\r", "The amount financed cannot be below 0.00"},
        {"percent above 100", 12, "100.01\r", "The percentage down cannot be above 100.00"},
        {"percent -1", 12, "-1\r", "The percentage down cannot be below 0.00"},
        {"term of 0.08 years", 13, "0.08\r", "The term must be longer than 0.08 years"},
        {"payment below the interest", 14, "1000\r",
         "The payment must be above the month's interest of 1083.33"},
        {"payment above the amount", 14, "260001\r",
         "The payment cannot be above the amount financed of 260000.00"},
    };
    for (const ReasonCase& c : cases) {
        SCOPED_TRACE(c.name);
        TerminalSession term;
        ASSERT_TRUE(term.settle());
        enter_loan(term);
        for (int i = 0; i < c.field; ++i) term.press("f");
        term.press("c");
        term.press(c.typed);
        EXPECT_EQ(term.row(24),
                  padded(*c.row24 ? std::string("     ") + c.row24 : test_support::PLAN_HINT_ROW));
        EXPECT_EQ(term.row(22).substr(0, 20), "     Enter letter in");
        EXPECT_EQ(term.cursor_row(), 23);
        EXPECT_EQ(term.cursor_column(), 73);
    }
}

TEST(ReasonLine, PercentageDownWithoutAPrice) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    for (int i = 0; i < 12; ++i) term.press("f");
    term.press("c");
    term.press("10\r");
    EXPECT_EQ(term.row(24), padded("     A percentage down needs a purchase price first"));
}

// A refused step of a new loan says why below the next prompt, while its
// reply is typed; the last step's reason stands below the main screen.
TEST(ReasonLine, NewLoanStepsSayWhyBelowTheNextPrompt) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.press("n");
    term.press("\r");
    term.press("1-2027\r");
    term.press("abc\r");
    EXPECT_EQ(term.row(23).substr(0, 27), "     Enter down payment (0.");
    EXPECT_EQ(term.row(24), padded("     Not a number: abc"));
    EXPECT_EQ(term.row(22), padded(""));
    EXPECT_EQ(term.cursor_row(), 23);
    term.press("\r");
    EXPECT_EQ(term.row(23).substr(0, 20), "     Enter the lengt");
    EXPECT_EQ(term.row(24), padded(""));
    EXPECT_EQ(term.row(22), padded(""));
    term.press("0\r");
    EXPECT_EQ(term.row(24), padded("     The term must be at least 1 month"));
    term.press("-1\r");
    EXPECT_EQ(term.row(22).substr(0, 20), "     Enter letter in");
    EXPECT_EQ(term.row(24), padded("     The rate cannot be below 0.00"));
    EXPECT_EQ(term.cursor_row(), 23);
    EXPECT_EQ(term.cursor_column(), 73);
}

// Amortize and graph on the first screen: nothing to show, and row 24 says so.
TEST(ReasonLine, AmortizeAndGraphWithoutALoan) {
    const std::pair<const char*, const char*> cases[] = {
        {"a", "Nothing to amortize yet: n starts a new loan"},
        {"G", "Nothing to graph yet: n starts a new loan"},
    };
    for (const auto& [key, row24] : cases) {
        SCOPED_TRACE(key);
        TerminalSession term;
        ASSERT_TRUE(term.settle());
        const std::vector<std::string> before = screen_rows(term, 1, 23);
        term.press(key);
        EXPECT_EQ(screen_rows(term, 1, 23), before);
        EXPECT_EQ(term.row(24), padded(std::string("     ") + row24));
        EXPECT_EQ(term.cursor_row(), 23);
        EXPECT_EQ(term.cursor_column(), 73);
    }
}

}  // namespace

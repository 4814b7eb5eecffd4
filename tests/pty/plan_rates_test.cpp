// The plan screen's rates page as a user sees it: the worked loan with the
// rate going to 8 % from payment 61, the plan's schedule with its rates, and
// a main-screen change the rate change cannot take. The page's own figures
// and refusals are checked in-process (tests/screens/plan_pages_test.cpp).
#include <gtest/gtest.h>

#include <string>

#include "support/sessions.h"
#include "terminal_session.h"

namespace {

using test_support::THIRTY_YEAR_LOAN;

// On the rates page: the marker to change 1's payment, 61, then its rate, 8.
constexpr char EIGHT_FROM_61[] = " c61\r c8\r";

// The plan's schedule shows the rate of each row not at the worksheet's.
TEST(PlanRates, ScheduleShowsTheRateOfEachRow) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.press(THIRTY_YEAR_LOAN);
    term.press("pr");
    term.press(EIGHT_FROM_61);
    term.press("a");
    EXPECT_EQ(term.row_text(4),
              "  Payment  Payment  Rate    Monthly      Extra  Principal   Interest  Remaining");
    EXPECT_EQ(term.row_text(5),
              "  Paid-[X] Due       (%)    Payment    Payment       Paid       Paid    Balance");
    EXPECT_EQ(term.row_text(7),
              "     1-[ ] 1-2027           1264.14       0.00     180.80    1083.33  199819.20");
    for (int page = 1; page < 5; ++page) term.press("\r");
    EXPECT_EQ(term.row_text(7),
              "    61-[ ] 1-2032   8.00    1445.01       0.00     196.86    1248.15  187025.14");
    term.press("0\r");
    EXPECT_EQ(term.row_text(5), "     At a rate change [ ] re-amortize");
}

// A change on the main screen that the plan's rate change could not take
// is refused as the plan screen refuses one, and the worksheet and the plan
// stay as they were: at 2 % the payment, 739.24, would not cover 8 % on the
// 174,408.73 owed after payment 60.
TEST(PlanRates, AMainScreenChangeTheRateChangeCannotTakeIsRefused) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.press(THIRTY_YEAR_LOAN);
    term.press("pr");
    term.press(EIGHT_FROM_61);
    term.press("8c2\r");
    term.press("\r");
    term.press("\r");
    term.press("fffff");
    const std::string rate_row = term.row_text(12);
    const std::string at_six_and_a_half = "     Annual Rate (%)    [X]       6.50";
    ASSERT_EQ(rate_row.substr(0, at_six_and_a_half.size()), at_six_and_a_half);
    term.press("c");
    term.press("2\r");
    EXPECT_EQ(term.row_text(24),
              "     Payment 739.24 must be above the interest 1162.72 at payment 61.");
    EXPECT_EQ(term.row_text(12), rate_row);
    EXPECT_EQ(term.cursor_row(), 23);
    EXPECT_EQ(term.cursor_column(), 73);
    // A rate the change can take is taken, and the rate change stands.
    term.press("c");
    term.press("7\r");
    const std::string at_seven = "     Annual Rate (%)    [X]       7.00";
    EXPECT_EQ(term.row_text(12).substr(0, at_seven.size()), at_seven);
    term.press("pr");
    EXPECT_EQ(term.row_text(5), "     At a rate change [X] keep the payment");
    const std::string change = "     Change 1 at payment [ ]    61 rate [ ]       8.00";
    EXPECT_EQ(term.row_text(7).substr(0, change.size()), change);
}

// h on each of the plan's pages opens that page's help, and Enter comes
// back to the page: the first page's says what whole cents are, the rates
// page's what removes a change and what a new one starts at.
TEST(PlanRates, EachPageOpensItsHelp) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.press(THIRTY_YEAR_LOAN);
    term.press("ph");
    EXPECT_EQ(term.row_text(4),
              "     Help                                                   Prepayment Plan");
    EXPECT_EQ(term.row_text(14),
              "     cents, as a lender keeps a loan: each month's interest rounded to the");
    EXPECT_EQ(term.row_text(23), "     Press [Enter] to return:");
    term.press("\r");
    EXPECT_EQ(term.row_text(23),
              "     [a]mortize,[c]hange,[g]raph,[h]elp,[r]ates,[Enter] or [0] return:");
    term.press("rh");
    EXPECT_EQ(term.row_text(4),
              "     Help                                                      Rate Changes");
    EXPECT_EQ(term.row_text(10),
              "     plan. A new change starts at the rate in force at its payment, so its");
    EXPECT_EQ(term.row_text(11),
              "     payment alone changes nothing; a payment of 0 removes a change. At a");
    term.press("\r");
    EXPECT_EQ(term.row_text(23),
              "     [a]mortize,[c]hange,[g]raph,[h]elp,[Enter] or [0] back to the extras:");
}

}  // namespace

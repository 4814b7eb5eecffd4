// The plan screen's rates page as a user sees it: the worked loan with the
// rate going to 8 % from payment 61, re-amortized and with the payment kept,
// changes refused with their reasons, and the plan's schedule with its rates.
#include <gtest/gtest.h>

#include <string>

#include "support/sessions.h"
#include "terminal_session.h"

namespace {

using test_support::THIRTY_YEAR_LOAN;

// On the rates page: the marker to change 1's payment, 61, then its rate, 8.
constexpr char EIGHT_FROM_61[] = " c61\r c8\r";

TEST(PlanRates, EightPercentFromPayment61) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.press(THIRTY_YEAR_LOAN);
    term.press("pr");
    EXPECT_EQ(term.row_text(4),
              "     Prepayment Plan            Worked    Monthly Payment        1264.14");
    EXPECT_EQ(term.row_text(5), "     At a rate change [X] re-amortize");
    EXPECT_EQ(term.row_text(6),
              "     Rate Changes                            New Payment: Scheduled  With Plan");
    EXPECT_EQ(term.row_text(7), "     Change 1 at payment [ ]       rate [ ]");
    EXPECT_EQ(term.row_text(14), "     Change 8 at payment [ ]       rate [ ]");
    EXPECT_EQ(term.row_text(22),
              "     [r]ates: arrow keys or space move the marker to the value to change.");
    EXPECT_EQ(term.row_text(23),
              "     [a]mortize,[c]hange,[g]raph,[Enter] or [0] back to the extras:");
    EXPECT_EQ(term.cursor_row(), 23);
    EXPECT_EQ(term.cursor_column(), 69);

    // The new payment is the annuity payment on the balance after payment
    // 60, 187222.00, over the 300 months left at 8 %.
    term.press(EIGHT_FROM_61);
    EXPECT_EQ(term.row_text(7),
              "     Change 1 at payment [ ]    61 rate [X]       8.00     1445.01    1445.01");
    EXPECT_EQ(term.row_text(16),
              "                              No Change   As Scheduled  With the Plan");
    EXPECT_EQ(term.row_text(17),
              "     Number of Payments             360            360            360");
    EXPECT_EQ(term.row_text(18),
              "     Highest Payment            1264.14        1445.01        1445.01");
    EXPECT_EQ(term.row_text(19),
              "     Total Interest           255089.06      309350.36      309350.36");
    EXPECT_EQ(term.row_text(20), "     No Change: the worksheet's rate throughout and no extra.");

    // Keeping the payment, the term grows to 718 payments; at 9 % the
    // payment no longer covers a month's interest and the change is refused.
    term.press("8c2\r");
    EXPECT_EQ(term.row_text(5), "     At a rate change [X] keep the payment");
    EXPECT_EQ(term.row_text(7),
              "     Change 1 at payment [ ]    61 rate [ ]       8.00     1264.14    1264.14");
    EXPECT_EQ(term.row_text(17),
              "     Number of Payments             360            718            718");
    term.press("26c9\r");
    EXPECT_EQ(term.row_text(24),
              "     Payment 1264.14 does not cover the interest 1404.17 at payment 61.");
    EXPECT_EQ(term.row_text(7),
              "     Change 1 at payment [ ]    61 rate [X]       8.00     1264.14    1264.14");
    // A second change at payment 61 is refused too; the marker goes down
    // to change 2's rate, then left to its payment.
    term.press("24c61\r");
    EXPECT_EQ(term.row_text(24), "     Two rate changes cannot be at the same payment.");
    EXPECT_EQ(term.row_text(8), "     Change 2 at payment [X]       rate [ ]");

    // Enter goes back to the extras, whose figures count the rate change.
    term.press("\r");
    EXPECT_EQ(term.row_text(5),
              "     Arithmetic    [ ] worksheet    Both columns at the plan's rates");
    EXPECT_EQ(term.row_text(6), "     Monthly Extra [X]       0.00  from payment [ ]     1");
    EXPECT_EQ(term.row_text(13),
              "     Number of Payments             718            718              0");
    EXPECT_EQ(term.row_text(23), "     [a]mortize,[c]hange,[g]raph,[r]ates,[Enter] or [0] return:");
}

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
              "     Payment 739.24 does not cover the interest 1162.72 at payment 61.");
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

}  // namespace

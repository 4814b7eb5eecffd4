// The costs page as a user sees it: the CFPB's sample loan typed from the
// main screen, its costs entered on the page, what the page shows, and the
// page's refusals and way back.
#include <gtest/gtest.h>

#include <string>

#include "support/scratch_folder.h"
#include "support/screen_rows.h"
#include "support/sessions.h"
#include "terminal_session.h"

namespace {

using test_support::in_folder;
using test_support::ScratchFolder;
using test_support::THIRTY_YEAR_LOAN;

// The sample Closing Disclosure's loan: 162,000 at 3.875 % over 30 years on
// a 180,000 purchase, first payment June 2013.
constexpr char SAMPLE_LOAN[] = "nSample\r6-2013\r180000\r18000\r360\r3.875\r";

// On the page, the marker starting on the property tax: the tax, then the
// mortgage insurance beside it, then five steps on to the closing date and
// one more to the days of a year.
constexpr char SAMPLE_COSTS[] = "mc2,473.56\r c0.61\r     c4-15-2013\r c360\r";

TEST(CostPage, ShowsTheSampleDisclosuresFigures) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.press(SAMPLE_LOAN);
    term.press(SAMPLE_COSTS);
    EXPECT_EQ(term.row_text(1), "");
    EXPECT_EQ(term.row_text(2),
              "     Tallyvista 1.1                       Copyright (c) Tallyvista Software");
    EXPECT_EQ(term.row_text(3),
              "     ----------------------------------------------------------------------");
    EXPECT_EQ(term.row_text(4),
              "     Property Tax / Year [ ]    2473.56    Mortgage Ins. (%)   [ ]      0.610");
    EXPECT_EQ(term.row_text(5),
              "     Insurance / Year    [ ]       0.00    Points (%)          [ ]      0.000");
    EXPECT_EQ(term.row_text(6),
              "     Other / Month       [ ]       0.00    Other Charges       [ ]       0.00");
    EXPECT_EQ(term.row_text(7),
              "     Closing Date        [ ]  4-15-2013    Days in a Year      [X]        360");
    EXPECT_EQ(term.row_text(8),
              "     Each Month                    Payments 1 to 80      Payments 81 to 360");
    EXPECT_EQ(term.row_text(9),
              "     Principal & Interest                    761.78                  761.78");
    EXPECT_EQ(term.row_text(10),
              "     Mortgage Insurance                       82.35                    0.00");
    EXPECT_EQ(term.row_text(11),
              "     Escrow                                  206.13                  206.13");
    EXPECT_EQ(term.row_text(12),
              "     Other Costs                               0.00                    0.00");
    EXPECT_EQ(term.row_text(13),
              "     Total Monthly Payment                  1050.26                  967.91");
    EXPECT_EQ(term.row_text(14),
              "     Mortgage insurance: by itself after payment 80, on request from 69");
    EXPECT_EQ(term.row_text(15), "");
    EXPECT_EQ(term.row_text(16),
              "     Prepaid Interest               279.04   Amount Financed       161720.96");
    EXPECT_EQ(term.row_text(17),
              "     Prepaid Finance Charges        279.04   Finance Charge        119110.74");
    EXPECT_EQ(term.row_text(18),
              "     Annual Percentage Rate        4.173 %   Total of Payments     280831.70");
    EXPECT_EQ(term.row_text(19),
              "     Total Interest Percentage     69.46 %   Last Payment 360         764.68");
    EXPECT_EQ(term.row_text(20),
              "     In 5 Years                   50647.80   principal paid off     15772.58");
    EXPECT_EQ(term.row_text(21),
              "     Whole cents, as a lender discloses them; 16 days at 17.44 a day.");
    EXPECT_EQ(term.row_text(22), "");
    EXPECT_EQ(term.row_text(23),
              "     [c]hange,[h]elp,[Enter] or [0] return; arrows or space move the X:");
    EXPECT_EQ(term.row_text(24), "");
    EXPECT_EQ(term.cursor_row(), 23);
    EXPECT_EQ(term.cursor_column(), 73);
    // h shows the costs' own help page; Enter comes back.
    term.press("h");
    EXPECT_EQ(term.row_text(4),
              "     Help                                                        Loan Costs");
    term.press("\r");
    EXPECT_EQ(term.row_text(23),
              "     [c]hange,[h]elp,[Enter] or [0] return; arrows or space move the X:");
    // Enter goes back to the worksheet, its figures untouched, and row 24
    // names the page beside the plan; m shows the page again as it was left.
    term.press("\r");
    EXPECT_EQ(term.row_text(4).rfind("     Analysis Title     [X]     Sample", 0), 0u)
        << term.row_text(4);
    EXPECT_EQ(term.row_text(24), test_support::PLAN_HINT_ROW);
    term.press("m");
    EXPECT_EQ(term.row_text(18),
              "     Annual Percentage Rate        4.173 %   Total of Payments     280831.70");
    term.press("0");
    EXPECT_EQ(term.row_text(24), test_support::PLAN_HINT_ROW);
    test_support::quit(term);
}

TEST(CostPage, NothingFinancedHasNothingToCost) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.press("m");
    EXPECT_EQ(term.row_text(24), "     Nothing to cost yet: n starts a new loan");
    EXPECT_EQ(term.row_text(2).rfind("     Tallyvista 1.1", 0), 0u);
    EXPECT_EQ(term.row_text(4).rfind("     Analysis Title", 0), 0u);
    test_support::quit(term);
}

TEST(CostPage, SaysWhyAValueIsRefusedAndKeepsTheOthers) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.press(THIRTY_YEAR_LOAN);
    term.press("m");
    struct Case {
        const char* keys;
        const char* row24;
    };
    const Case cases[] = {
        {"c-5\r", "     A cost cannot be negative."},
        {"c12abc\r", "     Not a number: 12abc"},
        {" c101\r", "     A percentage must be 0 to 100."},
        {"     c2-30-2027\r", "     No such day: a closing date is a day of the years 1 to 2730."},
        {"c1-1-2027\r", "     The closing must come before the first payment, 1-2027."},
        {"c12-15-26\r", "     Enter the closing date as M-D-YYYY, or 0."},
        {" c364\r", "     The days in a year are 365 or 360."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keys);
        term.press(c.keys);
        EXPECT_EQ(term.row_text(24), c.row24);
    }
    // Nothing was taken: the page is as it came.
    EXPECT_EQ(term.row_text(4),
              "     Property Tax / Year [ ]       0.00    Mortgage Ins. (%)   [ ]      0.000");
    EXPECT_EQ(term.row_text(7),
              "     Closing Date        [ ] 12-01-2026    Days in a Year      [X]        365");
    // The closing on the 15th, a month and a half before the first payment:
    // 16 days of interest, 35.62 a day.
    term.press("4c11-15-2026\r");
    EXPECT_EQ(term.row_text(7),
              "     Closing Date        [X] 11-15-2026    Days in a Year      [ ]        365");
    EXPECT_EQ(term.row_text(21),
              "     Whole cents, as a lender discloses them; 16 days at 35.62 a day.");
    // Back to the default with 0.
    term.press("c0\r");
    EXPECT_EQ(term.row_text(7),
              "     Closing Date        [X] 12-01-2026    Days in a Year      [ ]        365");
    term.press("\r");
    test_support::quit(term);
}

TEST(CostPage, ThePlansRateChangeLeavesTheAprAtTheWorksheetsRate) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.press(THIRTY_YEAR_LOAN);
    // The plan's rates page: the first change's payment, then its rate.
    term.press("pr2c61\r6c8\r\r\r");
    term.press("m");
    EXPECT_EQ(term.row_text(22), "     The APR assumes the worksheet's rate of 6.50 % throughout.");
    term.press("\r");
    test_support::quit(term);
}

// Costs given on the command line take the place of the file's on the page
// of the loan read; a new loan clears them, and row 24 says so until the
// next key.
TEST(CostPage, CostsGivenAtTheStartAndClearedByANewLoan) {
    ScratchFolder folder;
    {
        TerminalSession term(in_folder(folder));
        ASSERT_TRUE(term.settle());
        term.press(THIRTY_YEAR_LOAN);
        term.press("mc1,000\r\r");  // a tax saved with the file, replaced below
        term.press("s\r");
        EXPECT_EQ(term.row_text(24), "     Saved in Worked");
        test_support::quit(term);
    }
    TerminalSession term(in_folder(folder, {"Worked", "--tax", "3,000", "--pmi", "0.5"}));
    ASSERT_TRUE(term.settle());
    term.press("m");
    EXPECT_EQ(term.row_text(4),
              "     Property Tax / Year [X]    3000.00    Mortgage Ins. (%)   [ ]      0.500");
    EXPECT_EQ(term.row_text(14),
              "     Mortgage insurance: by itself after payment 26, on request from 1");
    term.press("\r");
    term.press(THIRTY_YEAR_LOAN);
    EXPECT_EQ(term.row_text(24), "     The costs were cleared for the new loan");
    term.press("m");
    EXPECT_EQ(term.row_text(4),
              "     Property Tax / Year [X]       0.00    Mortgage Ins. (%)   [ ]      0.000");
    EXPECT_EQ(term.row_text(14), "     No mortgage insurance.");
    term.press("\r");
    test_support::quit(term);
}

}  // namespace

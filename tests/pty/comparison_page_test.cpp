// The comparison page as a user finds it: the published refinance typed
// from the main screen, a state's worksheet, two offers read from files, a
// file that cannot be read, and the refinance saved as an analysis.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scratch_folder.h"
#include "support/screen_rows.h"
#include "support/sessions.h"
#include "terminal_session.h"

namespace {

using test_support::in_folder;
using test_support::row_with;
using test_support::ScratchFolder;

// 250,000 left at 6.8 % with 300 payments to go, typed as a new loan.
constexpr char LEFT_AT_6_8[] = "nLeft\r1-2027\r250000\r0\r300\r6.8\r";

// The label in its 24 columns and each value right-aligned in 11.
std::string page_row(const std::string& label, const std::vector<std::string>& values) {
    std::string line = label + std::string(24 - label.size(), ' ');
    for (const std::string& value : values) line += std::string(11 - value.size(), ' ') + value;
    return line;
}

std::string row_starting(const TerminalSession& term, const std::string& label) {
    for (int r = 1; r <= 24; ++r) {
        if (term.row_text(r).rfind(label + " ", 0) == 0) return term.row_text(r);
    }
    return "";
}

TEST(ComparisonPage, ThePublishedRefinanceTypedFromTheMainScreen) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.press(LEFT_AT_6_8);
    EXPECT_EQ(term.row_text(24), test_support::PLAN_HINT_ROW);
    term.press("v");
    EXPECT_EQ(term.row_text(1), page_row("", {"Left"}));
    EXPECT_EQ(term.row_text(23),
              "     [r]ead,[x]remove,re[f]inance,[s]ave it,[y]ears,[Enter] or [0] return:");
    EXPECT_EQ(term.cursor_row(), 23);
    // The refinance: its rate, term, costs and how they are paid.
    term.press("f");
    EXPECT_EQ(term.row_text(23), "     Enter the new annual rate (%) (6.80) :");
    term.press("5.8\r");
    EXPECT_EQ(term.row_text(23), "     Enter the new term in months (300) :");
    term.press("\r");
    EXPECT_EQ(term.row_text(23), "     Enter the closing costs (0.00) :");
    term.press("5,000\r");
    term.press("p\r");
    EXPECT_EQ(term.row_text(1), page_row("", {"Left", "Refinance"}));
    EXPECT_EQ(row_starting(term, "Monthly Payment"),
              page_row("Monthly Payment", {"1735.18", "1580.33"}));
    EXPECT_EQ(row_starting(term, "Loan Costs"), page_row("Loan Costs", {"0.00", "5000.00"}));
    EXPECT_EQ(row_starting(term, "Break-even Month"),
              page_row("Break-even Month", {"-", "33 (32.29)"}));
    // 41,456.17 walked in whole cents; 154.85 × 300 − 5,000 = 41,455.00.
    EXPECT_EQ(row_starting(term, "Total Saving"), page_row("Total Saving", {"-", "41456.17"}));
    // The horizon: ten years.
    term.press("y");
    EXPECT_EQ(term.row_text(23), "     Enter the horizon in years, 1 to 2731 (5) :");
    term.press("10\r");
    EXPECT_EQ(row_starting(term, "Cost in 10 Years").substr(0, 16), "Cost in 10 Years");
    // A horizon refused says why on row 24, and the page stays as it was.
    term.press("y0\r");
    EXPECT_EQ(term.row_text(24), "     The horizon must be 1 to 2731 years");
    EXPECT_NE(row_starting(term, "Cost in 10 Years"), "");
    // Back on the worksheet, and the page again as it was left.
    term.press("\r");
    EXPECT_EQ(term.row_text(24), test_support::PLAN_HINT_ROW);
    term.press("v");
    EXPECT_EQ(term.row_text(1), page_row("", {"Left", "Refinance"}));
    term.press("0");
    test_support::quit(term);
}

TEST(ComparisonPage, AStatesWorksheet) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.press("nNow\r1-2027\r150000\r0\r360\r8.25\r");
    term.press("vf7\r\r3750\rp\r");
    EXPECT_EQ(row_starting(term, "Monthly Payment"),
              page_row("Monthly Payment", {"1126.90", "997.95"}));
    EXPECT_EQ(row_starting(term, "Break-even Month"),
              page_row("Break-even Month", {"-", "30 (29.08)"}));
    term.press("\r");
    test_support::quit(term);
}

// Two offers for the worked loan saved with `s`, read back as columns with
// `r`; a name that cannot be read says so as `r` does; `x` removes a column.
TEST(ComparisonPage, FilesReadAsColumnsAndRemoved) {
    ScratchFolder folder;
    TerminalSession term(in_folder(folder));
    ASSERT_TRUE(term.settle());
    // 1.5 points typed on the costs page (its fourth value), then saved.
    term.press("nPoints\r1-2027\r250000\r50000\r360\r6.125\r");
    term.press("m   c1.5\r\rs\r");
    term.press("nPlain\r1-2027\r250000\r50000\r360\r6.5\r");
    term.press("vr");
    EXPECT_EQ(term.row_text(23), "     Enter analysis file to read (10 char max) (Plain) :");
    term.press("Points\r");
    EXPECT_EQ(term.row_text(1), page_row("", {"Plain", "Points"}));
    EXPECT_EQ(row_starting(term, "Monthly Payment"),
              page_row("Monthly Payment", {"1264.14", "1215.22"}));
    EXPECT_EQ(row_starting(term, "Loan Costs"), page_row("Loan Costs", {"0.00", "3000.00"}));
    EXPECT_EQ(row_starting(term, "APR"), page_row("APR", {"6.500", "6.268"}));
    EXPECT_EQ(row_starting(term, "Cost in 5 Years"),
              page_row("Cost in 5 Years", {"63070.04", "62307.17"}));
    EXPECT_EQ(row_starting(term, "Break-even Month"),
              page_row("Break-even Month", {"-", "62 (61.32)"}));
    // A name that is no file: the message of `r`, held until Enter.
    term.press("rmissing\r");
    EXPECT_NE(row_with(term, "%ERROR : Cannot open missing"), 0) << term.screen_text();
    term.press("\r");
    EXPECT_EQ(term.row_text(1), page_row("", {"Plain", "Points"}));
    term.press("x");
    EXPECT_EQ(term.row_text(23), "     Enter the column to remove, 2 to 2 :");
    term.press("2\r");
    EXPECT_EQ(term.row_text(1), page_row("", {"Plain"}));
    // Nothing left to remove, and no refinance to save: row 24 says so.
    term.press("x");
    EXPECT_EQ(term.row_text(24), "     Only the worksheet's loan is here: r reads a file");
    term.press("s");
    EXPECT_EQ(term.row_text(24), "     No refinance to save: f types one");
    term.press("\r");
    test_support::quit(term);
}

// The refinance of a loan five years under way, saved with `s` and read back
// on the worksheet: an analysis of its own.
TEST(ComparisonPage, ARefinanceSavedAsAnAnalysis) {
    ScratchFolder folder;
    TerminalSession term(in_folder(folder));
    ASSERT_TRUE(term.settle());
    term.press("nHouse\r1-2027\r250000\r50000\r360\r6.5\r");
    // Five years paid: the marker to No. Payments Paid.
    term.press("fffffffc60\r");
    term.press("vf5.5\r300\r4000\rp\r");
    EXPECT_EQ(row_starting(term, "Counts From"),
              page_row("Counts From", {"1-01-2032", "1-01-2032"}));
    EXPECT_EQ(row_starting(term, "From Payment"), page_row("From Payment", {"61", "1"}));
    EXPECT_EQ(row_starting(term, "Loan Costs"), page_row("Loan Costs", {"0.00", "4000.00"}));
    EXPECT_EQ(row_starting(term, "Break-even Month"),
              page_row("Break-even Month", {"-", "35 (34.96)"}));
    term.press("s");
    EXPECT_EQ(term.row_text(23), "     Enter analysis file to save (10 char max) (Refinance) :");
    term.press("Refi\r");
    EXPECT_EQ(term.row_text(24), "     Saved in Refi");
    EXPECT_EQ(term.row_text(1), page_row("", {"House", "Refi"}));
    term.press("\r");
    term.press("rRefi\r");
    EXPECT_NE(row_with(term, "Amount Financed    [ ]  187222.00"), 0) << term.screen_text();
    EXPECT_NE(row_with(term, "Loan Term (Months) [ ]     300.00"), 0) << term.screen_text();
    test_support::quit(term);
}

TEST(ComparisonPage, NothingToCompareWithoutALoan) {
    TerminalSession term;
    ASSERT_TRUE(term.settle());
    term.press("v");
    EXPECT_EQ(term.row_text(24), "     Nothing to compare yet: n starts a new loan");
    test_support::quit(term);
}

}  // namespace

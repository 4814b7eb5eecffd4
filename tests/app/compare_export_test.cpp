// `--compare`: loans side by side on standard output, as text or CSV, read
// from analysis files as --csv reads one.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "calc/recalculate.h"
#include "file/analysis_writer.h"
#include "program_run.h"
#include "support/captured_text.h"
#include "support/entered_loan.h"
#include "support/scratch_folder.h"

namespace {

using test_support::crlf_lines;
using test_support::ScratchFolder;

// Builds a worksheet from the few fields these tests vary. Every loan has the same first payment
// month, so the columns of a comparison start from the same point and differ only in price, down
// payment, term and rate.
LoanWorksheet compared_file_loan(const char* title, float price, float down, int months,
                                 float rate) {
    return test_support::entered_loan(title, {{FIELD_FIRST_PAYMENT, 2027 * 12 + 1},
                                              {FIELD_PURCHASE_PRICE, price},
                                              {FIELD_DOWN_PAYMENT, down},
                                              {FIELD_TERM_MONTHS, months},
                                              {FIELD_ANNUAL_RATE, rate}});
}

// The title doubles as the file name, so two loans in one folder need different titles or the
// second save lands on the first. Points belong to the analysis's costs, not to the worksheet, and
// are therefore set after the conversion. A failed ASSERT here leaves only this helper; the
// calling test runs on and then fails on its own checks.
void save_loan(const ScratchFolder& folder, const LoanWorksheet& ws, float points = 0) {
    Analysis analysis = analysis_of(ws);
    analysis.costs.points = points;
    ASSERT_EQ(save_analysis_as(analysis, (folder / ws.title).c_str(), today()), FILE_DONE);
}

// The line of the text that begins with `label`.
std::string row_of(const std::string& text, const std::string& label) {
    // Returns the first match, or an empty string, so a missing row shows up as a failed
    // comparison and not as an exception. A last line without a newline is still looked at.
    std::size_t at = 0;
    while (at < text.size()) {
        std::size_t end = text.find('\n', at);
        if (end == std::string::npos) end = text.size();
        const std::string line = text.substr(at, end - at);
        // The added space makes the label end at a word boundary: "APR" does not match a line that
        // starts with a longer word. A line shorter than the label simply compares unequal.
        if (line.compare(0, label.size() + 1, label + " ") == 0) return line;
        at = end + 1;
    }
    return "";
}

// The label padded to its 24 columns and each value right-aligned in 11.
std::string text_row(const std::string& label, const std::vector<std::string>& values) {
    // Both subtractions are unsigned, so a label over 24 characters or a value over 11 would wrap
    // round and make the string constructor throw. "APR" with "6.800" gets 21 spaces after the
    // label and 6 before the value.
    std::string line = label + std::string(24 - label.size(), ' ');
    for (const std::string& value : values) line += std::string(11 - value.size(), ' ') + value;
    return line;
}

TEST(CompareExport, ThePublishedRefinanceOfAFile) {
    ScratchFolder folder;
    save_loan(folder, compared_file_loan("left", 250000, 0, 300, 6.8f));
    // The amount is given with a thousands comma, so this run also covers reading "5,000" as 5000.
    const app_test::ProgramRun run = app_test::run_program(
        {"--compare", folder / "left", "--refinance", "5.8@300", "--costs-paid", "5,000"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(row_of(run.out, "Monthly Payment"),
              text_row("Monthly Payment", {"1735.18", "1580.33"}));
    // The payment falls by 1735.18 − 1580.33 = 154.85, and 5,000 / 154.85 = 32.29, so the costs
    // are recovered during month 33. The first column is what the other is measured against and
    // has no value of its own.
    EXPECT_EQ(row_of(run.out, "Break-even Month"),
              text_row("Break-even Month", {"-", "33 (32.29)"}));
    // Walked in whole cents, each last payment settling its loan; the
    // published 41,455.00 is 154.85 × 300 − 5,000.
    EXPECT_EQ(row_of(run.out, "Total Saving"), text_row("Total Saving", {"-", "41456.17"}));
    // No horizon is given, so 5 years is the default. The cost is interest plus costs paid, not
    // the payments made: 60 × 1735.18 = 104,110.80, of which 22,685.59 repays principal, leaving
    // 81,425.21. The refinance's figure includes its 5,000.
    EXPECT_EQ(row_of(run.out, "Cost in 5 Years"),
              text_row("Cost in 5 Years", {"81425.21", "73998.56"}));
    // The refinance's APR: its 5,000 of costs are prepaid finance charges
    // (Appendix J, solved apart from the program: 6.0120).
    EXPECT_EQ(row_of(run.out, "APR"), text_row("APR", {"6.800", "6.012"}));
    EXPECT_EQ(row_of(run.out, "Housing Payment"),
              text_row("Housing Payment", {"1735.18", "1580.33"}));
    // Every line within 80 columns.
    for (const std::string& line : test_support::split_lines(run.out)) {
        EXPECT_LE(line.size(), 80u) << line;
    }
}

// The CSV records are checked by position, so a row added, dropped or moved in the export changes
// the indexes below.
TEST(CompareExport, AStatesWorksheetAsCsv) {
    ScratchFolder folder;
    save_loan(folder, compared_file_loan("now", 150000, 0, 360, 8.25f));
    const app_test::ProgramRun run =
        app_test::run_program({"--compare", folder / "now", "--refinance", "7@360", "--costs-paid",
                               "3750", "--horizon", "10", "--csv"});
    ASSERT_EQ(run.status, 0) << run.err;
    const std::vector<std::string> records = crlf_lines(run.out);
    // Must be an ASSERT: the checks below index up to records[18], which would read past the end
    // of a shorter vector.
    ASSERT_EQ(records.size(), 19u);
    EXPECT_EQ(records[0], "Analysis,now,Refinance");
    EXPECT_EQ(records[1], "Counts From,2027-01-01,2027-01-01");
    EXPECT_EQ(records[6], "Monthly Payment,1126.90,997.95");
    EXPECT_EQ(records[9], "APR,8.250,7.253");
    // The label follows --horizon, here 10 years in place of the default 5.
    EXPECT_EQ(records[13], "Cost in 10 Years,117483.01,102223.16");
    // 3750 / (1126.90 − 997.95) = 29.08, so month 30. CSV gives the whole month alone and leaves
    // the first column empty, where the text form prints "33 (32.29)" and "-".
    EXPECT_EQ(records[18], "Break-even Month,,30");
}

// Compares two files without --refinance; the second offer trades points paid up front for a lower
// rate on the same 200,000 borrowed.
TEST(CompareExport, TwoPurchaseOffers) {
    ScratchFolder folder;
    save_loan(folder, compared_file_loan("plain", 250000, 50000, 360, 6.5f));
    save_loan(folder, compared_file_loan("points", 250000, 50000, 360, 6.125f), 1.5f);
    const app_test::ProgramRun run =
        app_test::run_program({"--compare", folder / "plain", folder / "points"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(row_of(run.out, "Monthly Payment"),
              text_row("Monthly Payment", {"1264.14", "1215.22"}));
    // 1.5 points of 200,000; the APRs from an independent solver: 6.5000
    // and 6.2676.
    EXPECT_EQ(row_of(run.out, "Loan Costs"), text_row("Loan Costs", {"0.00", "3000.00"}));
    EXPECT_EQ(row_of(run.out, "APR"), text_row("APR", {"6.500", "6.268"}));
    // The points offer is already 762.87 cheaper at 60 months although its break-even is month 62.
    // This row counts interest and costs, while break-even sets the 3,000 against the payment
    // difference alone: 60 × 48.92 = 2,935.20.
    EXPECT_EQ(row_of(run.out, "Cost in 5 Years"),
              text_row("Cost in 5 Years", {"63070.04", "62307.17"}));
    // 3,000 / (1264.14 − 1215.22) = 61.32, rounded up to 62.
    EXPECT_EQ(row_of(run.out, "Break-even Month"),
              text_row("Break-even Month", {"-", "62 (61.32)"}));
}

TEST(CompareExport, FilesThatCannotBeReadAndArgumentsThatMakeNoComparison) {
    ScratchFolder folder;
    save_loan(folder, compared_file_loan("a", 250000, 0, 300, 6.8f));
    save_loan(folder, compared_file_loan("b", 250000, 0, 300, 5.8f));
    test_support::write_all(folder / "notes", "not a loan\n");
    // A three-month loan with all three payments made has no balance to refinance. The worksheet
    // is recalculated before saving so that the file holds the paid-off state.
    LoanWorksheet paid = compared_file_loan("paid", 1000, 0, 3, 12);
    paid.payments_paid = 3;
    ASSERT_TRUE(recalculate(paid, FIELD_PAYMENTS_PAID));
    save_loan(folder, paid);
    const std::string hint = app_test::TRY_HELP;
    // Each case lists arguments, exit status, standard output and standard error. Files that
    // cannot be read give status 1 and the message alone; unusable arguments, and the paid-off
    // loan, give 2 with the hint appended. Nothing is printed to standard output in either case.
    // The bare names are those of files saved in the folder passed last.
    app_test::expect_runs(
        {
            {{"--compare", "a", "missing"},
             1,
             "",
             "tallyvista: missing: No such file or directory\n"},
            {{"--compare", "a", "my loan"},
             1,
             "",
             "tallyvista: 'my loan': No such file or directory\n"},
            {{"--compare", "notes", "a"}, 1, "", "tallyvista: notes: not an analysis file\n"},
            {{"--compare", "a", "."}, 1, "", "tallyvista: .: Is a directory\n"},
            {{"--compare", "a"},
             2,
             "",
             "tallyvista: --compare needs two to 4 analysis files, or one with --refinance\n" +
                 hint},
            {{"--compare", "a", "b", "a", "b", "a"},
             2,
             "",
             "tallyvista: extra operand 'a': --compare takes at most 4 files\n" + hint},
            {{"--compare", "a", "--refinance", "5.8"},
             2,
             "",
             "tallyvista: invalid refinance '5.8' for --refinance (RATE@MONTHS)\n" + hint},
            {{"--compare", "a", "--refinance", "5.8@0"},
             2,
             "",
             "tallyvista: invalid refinance '5.8@0' for --refinance (RATE@MONTHS)\n" + hint},
            {{"--compare", "a", "--refinance", "5.8@300", "--costs-paid", "-1"},
             2,
             "",
             "tallyvista: invalid amount '-1' for the closing costs\n" + hint},
            {{"--compare", "a", "--refinance", "5.8@300", "--costs-paid", "1", "--costs-financed",
              "1"},
             2,
             "",
             "tallyvista: --costs-paid and --costs-financed do not go together\n" + hint},
            {{"--compare", "a", "b", "--costs-paid", "1"},
             2,
             "",
             "tallyvista: closing costs go with --refinance\n" + hint},
            {{"--compare", "a", "b", "--horizon", "0"},
             2,
             "",
             "tallyvista: invalid horizon '0' for --horizon (1 to 2731 years)\n" + hint},
            {{"--compare", "a", "b", "--horizon"},
             2,
             "",
             "tallyvista: option '--horizon' requires an argument\n" + hint},
            {{"a", "--refinance", "5@300"},
             2,
             "",
             "tallyvista: option '--refinance' goes with --compare\n" + hint},
            {{"--compare", "a", "b", "--extra", "100"},
             2,
             "",
             "tallyvista: option '--extra' does not go with --compare\n" + hint},
            {{"--compare", "paid", "--refinance", "5@300"},
             2,
             "",
             "tallyvista: paid: Nothing is left owing to refinance\n" + hint},
        },
        folder.path());
}

TEST(CompareExport, AWriteErrorIsNoSuccess) {
    ScratchFolder folder;
    save_loan(folder, compared_file_loan("a", 250000, 0, 300, 6.8f));
    // On Linux, writes to /dev/full fail with "No space left on device". The arguments are valid,
    // so the status of 1 comes from the output failing, which the program has to notice even if
    // the error only appears when buffered text is flushed.
    const app_test::ProgramRun run = app_test::run_program(
        {"--compare", folder / "a", "--refinance", "5.8@300"}, "", "/dev/full");
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.err, "tallyvista: write error: No space left on device\n");
}

}  // namespace

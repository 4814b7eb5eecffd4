// --costs NAME, the cost options and the CSV's cost columns, run as a script
// runs them.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>
#include <vector>

#include "calc/analysis.h"
#include "file/analysis_writer.h"
#include "model/clock.h"
#include "program_run.h"
#include "support/entered_loan.h"
#include "support/scratch_folder.h"

namespace {

using app_test::expect_runs;
using app_test::ExpectedRun;
using app_test::ProgramRun;
using app_test::run_program;
using app_test::TRY_HELP;
using test_support::ScratchFolder;

// The CFPB's sample Closing Disclosure's loan: 162,000 at 3.875 % over 30
// years on a 180,000 purchase, first payment June 2013; saved without costs.
void save_sample(const std::string& path) {
    // The first payment is held as one number, year * 12 + month, so 2013 * 12 + 6 is June 2013.
    // The price less the down payment, 180,000 - 18,000, leaves the 162,000 financed.
    const LoanWorksheet ws =
        test_support::entered_loan("sample", {{FIELD_FIRST_PAYMENT, 2013 * 12 + 6},
                                              {FIELD_PURCHASE_PRICE, 180000.0f},
                                              {FIELD_DOWN_PAYMENT, 18000.0f},
                                              {FIELD_TERM_MONTHS, 360},
                                              {FIELD_ANNUAL_RATE, 3.875f}});
    // A failed ASSERT leaves this helper only, not the test that called it: the test goes on and
    // then fails on the file it cannot read.
    ASSERT_EQ(save_analysis_as(analysis_of(ws), path.c_str(), today()), FILE_DONE);
}

// By the month these come to 162,000 * 0.61 % / 12 = 82.35 of mortgage insurance and 2,473.56 / 12
// = 206.13 of escrow, the figures looked for below. The tax is given with its comma, so reading
// that form is tested too.
const std::vector<std::string> SAMPLE_COSTS = {"--pmi",     "0.61",      "--tax",       "2,473.56",
                                               "--closing", "4-15-2013", "--day-count", "360"};

// The list is taken by value and extended in place, so the cost options come after the file's name
// and after a plan option such as --extra.
std::vector<std::string> with_costs(std::vector<std::string> arguments) {
    arguments.insert(arguments.end(), SAMPLE_COSTS.begin(), SAMPLE_COSTS.end());
    return arguments;
}

TEST(CostsExport, GivesTheSampleDisclosuresFigures) {
    ScratchFolder folder;
    save_sample(folder / "sample");
    // The figures follow from one another. A day's interest is 162,000 * 3.875 % / 360 = 17.44,
    // and 16 days of it, April 15 to 30, make 279.04, which leaves 161,720.96 as the amount
    // financed. The payments, 359 of 761.78 and one of 764.68, with 80 of 82.35 for mortgage
    // insurance, total 280,831.70; less the amount financed, that is the finance charge,
    // 119,110.74. Escrow counts in the monthly total but not in these sums.
    const std::string page =
        "     Loan Costs                sample    Monthly Payment         761.78\n"
        "     Property Tax / Year [ ]    2473.56    Mortgage Ins. (%)   [ ]      0.610\n"
        "     Insurance / Year    [ ]       0.00    Points (%)          [ ]      0.000\n"
        "     Other / Month       [ ]       0.00    Other Charges       [ ]       0.00\n"
        "     Closing Date        [ ]  4-15-2013    Days in a Year      [ ]        360\n"
        "     Each Month                    Payments 1 to 80      Payments 81 to 360\n"
        "     Principal & Interest                    761.78                  761.78\n"
        "     Mortgage Insurance                       82.35                    0.00\n"
        "     Escrow                                  206.13                  206.13\n"
        "     Other Costs                               0.00                    0.00\n"
        "     Total Monthly Payment                  1050.26                  967.91\n"
        "     Mortgage insurance: by itself after payment 80, on request from 69\n"
        "\n"
        "     Prepaid Interest               279.04   Amount Financed       161720.96\n"
        "     Prepaid Finance Charges        279.04   Finance Charge        119110.74\n"
        "     Annual Percentage Rate        4.173 %   Total of Payments     280831.70\n"
        "     Total Interest Percentage     69.46 %   Last Payment 360         764.68\n"
        "     In 5 Years                   50647.80   principal paid off     15772.58\n"
        "     Whole cents, as a lender discloses them; 16 days at 17.44 a day.\n"
        "\n";
    const ProgramRun run = run_program(with_costs({"--costs", "sample"}), folder.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.err, "");
    EXPECT_EQ(run.out, page);
}

TEST(CostsExport, PlanGivenShowsWhatItSavesInMortgageInsurance) {
    ScratchFolder folder;
    save_sample(folder / "sample");
    // Paying 200 more a month ends the insurance after payment 46 instead of 80, so 34 payments of
    // 82.35 are saved: 2,799.90.
    const ProgramRun run =
        run_program(with_costs({"--costs", "sample", "--extra", "200"}), folder.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("     With the plan: after 46, on request from 40; saves 2799.90\n"),
              std::string::npos)
        << run.out;
}

TEST(CostsExport, RefusesABadValueAsThePlanOptionsDo) {
    ScratchFolder folder;
    save_sample(folder / "sample");
    // An entry holds the arguments, the exit status, standard output and standard error. A value
    // refused gives status 2 and the hint at the help; a file that cannot be read gives status 1
    // and no hint. The date 2-30-2013 has the right form but names no day, while 4-15-13 fails by
    // its form.
    const std::vector<ExpectedRun> runs = {
        {{"--costs", "sample", "--tax", "1x"},
         2,
         "",
         std::string("tallyvista: invalid amount '1x' for --tax\n") + TRY_HELP},
        {{"--costs", "sample", "--insurance", "-5"},
         2,
         "",
         std::string("tallyvista: invalid amount '-5' for --insurance\n") + TRY_HELP},
        {{"--costs", "sample", "--dues", "10000000"},
         2,
         "",
         std::string("tallyvista: invalid amount '10000000' for --dues\n") + TRY_HELP},
        {{"--costs", "sample", "--pmi", "101"},
         2,
         "",
         std::string("tallyvista: invalid percentage '101' for --pmi (0 to 100)\n") + TRY_HELP},
        {{"--costs", "sample", "--points=1,5"},
         2,
         "",
         std::string("tallyvista: invalid percentage '1,5' for --points (0 to 100)\n") + TRY_HELP},
        {{"--costs", "sample", "--fees", "12abc"},
         2,
         "",
         std::string("tallyvista: invalid amount '12abc' for --fees\n") + TRY_HELP},
        {{"--costs", "sample", "--closing", "2-30-2013"},
         2,
         "",
         std::string("tallyvista: invalid date '2-30-2013' for --closing (M-D-YYYY, or 0)\n") +
             TRY_HELP},
        {{"--costs", "sample", "--closing", "4-15-13"},
         2,
         "",
         std::string("tallyvista: invalid date '4-15-13' for --closing (M-D-YYYY, or 0)\n") +
             TRY_HELP},
        {{"--costs", "sample", "--day-count", "364"},
         2,
         "",
         std::string("tallyvista: invalid day count '364' for --day-count (365 or 360)\n") +
             TRY_HELP},
        {{"--costs", "sample", "--closing"},
         2,
         "",
         std::string("tallyvista: option '--closing' requires an argument\n") + TRY_HELP},
        // Against the loan read: the closing comes before the first payment.
        {{"--costs", "sample", "--closing", "6-1-2013"},
         2,
         "",
         std::string("tallyvista: --closing 6-1-2013: The closing must come before the first "
                     "payment, 6-2013.\n") +
             TRY_HELP},
        {{"--costs"},
         2,
         "",
         std::string("tallyvista: option '--costs' requires an argument\n") + TRY_HELP},
        {{"--costs", "missing"}, 1, "", "tallyvista: missing: No such file or directory\n"},
    };
    expect_runs(runs, folder.path());
}

TEST(CostsExport, CsvGainsTheCostColumnsOnlyWithCosts) {
    ScratchFolder folder;
    save_sample(folder / "sample");
    // The same file is exported without cost options first, to show that the two added columns
    // come from the options and not from the loan.
    const ProgramRun plain = run_program({"--csv", "sample", "--cents"}, folder.path());
    EXPECT_EQ(plain.out.substr(0, plain.out.find('\n') + 1),
              "payment,due_date,monthly_payment,principal,interest,balance\r\n");
    const ProgramRun run = run_program(with_costs({"--csv", "sample", "--cents"}), folder.path());
    EXPECT_EQ(run.status, 0);
    const auto line = [&](int number) {
        std::size_t at = 0;
        for (int i = 0; i < number; ++i) at = run.out.find('\n', at) + 1;
        return run.out.substr(at, run.out.find('\n', at) + 1 - at);
    };
    EXPECT_EQ(line(0),
              "payment,due_date,monthly_payment,principal,interest,balance,mortgage_insurance,"
              "escrow\r\n");
    // The insurance stops once the balance is down to 78 % of the price, 140,400. After payment 79
    // the loan stands at 140,562.39 and after payment 80 at 140,254.51, so payment 80 is the last
    // to carry it. Escrow runs on to payment 360.
    EXPECT_EQ(line(80), "80,2020-01-01,761.78,307.88,453.90,140254.51,82.35,206.13\r\n");
    EXPECT_EQ(line(81), "81,2020-02-01,761.78,308.87,452.91,139945.64,0.00,206.13\r\n");
    // The last payment takes up what rounding left over: 762.22 of principal and 2.46 of interest
    // make 764.68, which is 2.90 above the others.
    EXPECT_EQ(line(360), "360,2043-05-01,764.68,762.22,2.46,0.00,0.00,206.13\r\n");
    // With a plan the insurance ends with the plan's balances.
    const ProgramRun planned =
        run_program(with_costs({"--csv", "sample", "--cents", "--extra", "200"}), folder.path());
    // The match runs from the end of one row into the start of the next, which ties the charge of
    // 82.35 to payment 46.
    EXPECT_NE(planned.out.find(",82.35,206.13\r\n47,"), std::string::npos);
}

TEST(CostsExport, NothingFinancedHasNothingToCost) {
    ScratchFolder folder;
    // Only the first payment, January 2027, is entered. Without a price nothing is financed, yet
    // the worksheet can be saved and read.
    const LoanWorksheet ws =
        test_support::entered_loan("empty", {{FIELD_FIRST_PAYMENT, 2027 * 12 + 1}});
    ASSERT_EQ(save_analysis_as(analysis_of(ws), (folder / "empty").c_str(), today()), FILE_DONE);
    const ProgramRun run = run_program({"--costs", "empty"}, folder.path());
    EXPECT_EQ(run.status, 0);
    EXPECT_NE(run.out.find("Nothing to cost yet"), std::string::npos) << run.out;
}

// The heading's title is what the worksheet shows once the file is read:
// the name typed, or the last part of a path, or none when neither fits.
TEST(CostsExport, HeadingIsTitledByTheNameRead) {
    ScratchFolder folder;
    save_sample(folder / "sample");
    // The folder has to exist before the save into it.
    ASSERT_EQ(::mkdir((folder / "a folder name").c_str(), 0700), 0);
    save_sample(folder / "a folder name/longer name");
    struct Case {
        std::string name;
        const char* heading;
    };
    // A name of 8 characters, ./sample, is shown as typed, and the long path of the scratch folder
    // gives way to its last part. In the last case that part, at 11 characters, does not fit
    // either. The loan saved there is titled sample as well, so the blank heading shows that the
    // title comes from the name read.
    const Case cases[] = {
        {"sample", "     Loan Costs                sample    Monthly Payment         761.78\n"},
        {"./sample", "     Loan Costs              ./sample    Monthly Payment         761.78\n"},
        {folder / "sample",
         "     Loan Costs                sample    Monthly Payment         761.78\n"},
        {"a folder name/longer name",
         "     Loan Costs                          Monthly Payment         761.78\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // No cost options are given: --costs prints its page for the loan alone, with the same
        // payment of 761.78.
        const ProgramRun run = run_program({"--costs", c.name}, folder.path());
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(run.out.substr(0, run.out.find('\n') + 1), c.heading);
    }
}

}  // namespace

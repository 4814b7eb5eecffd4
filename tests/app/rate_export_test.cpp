// --rate and --keep-payment with --csv NAME, run as a script runs them.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "file/analysis_writer.h"
#include "model/clock.h"
#include "program_run.h"
#include "support/entered_loan.h"
#include "support/scratch_folder.h"

namespace {

using app_test::expect_runs;
using app_test::ExpectedRun;
using app_test::TRY_HELP;
using test_support::ScratchFolder;

constexpr char RATES_HEADER[] =
    "payment,due_date,annual_rate,monthly_payment,extra,principal,interest,balance\r\n";

TEST(RateExport, StatusAndOutputOfEachForm) {
    ScratchFolder folder;
    // 1000 at 12 % over three months from January 2027: 340.02 a month.
    const LoanWorksheet ws = test_support::short_car_loan();
    ASSERT_EQ(save_analysis_as(analysis_of(ws), (folder / "car").c_str(), today()), FILE_DONE);
    PrepaymentPlan plan = no_plan(ws);
    plan.rate_changes[0] = {3, 24.0f};
    ASSERT_EQ(save_analysis_as({ws, plan}, (folder / "changed").c_str(), today()), FILE_DONE);
    ASSERT_EQ(save_analysis_as(analysis_of(test_support::house_loan()), (folder / "house").c_str(),
                               today()),
              FILE_DONE);
    // Re-amortized at 6 % from payment 2: the annuity payment on 669.98 over
    // two months; kept, the last row pays what is owed.
    const std::vector<ExpectedRun> runs = {
        {{"--csv", "car", "--rate", "6@2"},
         0,
         std::string(RATES_HEADER) + "1,2027-01-01,12.00,340.02,0.00,330.02,10.00,669.98\r\n"
                                     "2,2027-02-01,6.00,337.50,0.00,334.15,3.35,335.82\r\n"
                                     "3,2027-03-01,6.00,337.50,0.00,335.82,1.68,0.00\r\n",
         ""},
        {{"--csv", "car", "--rate", "6@2", "--keep-payment"},
         0,
         std::string(RATES_HEADER) + "1,2027-01-01,12.00,340.02,0.00,330.02,10.00,669.98\r\n"
                                     "2,2027-02-01,6.00,340.02,0.00,336.67,3.35,333.31\r\n"
                                     "3,2027-03-01,6.00,334.97,0.00,333.31,1.67,0.00\r\n",
         ""},
        // The CSV's rate in full, so that each interest can be worked out from it.
        {{"--csv", "car", "--rate", "6.875@2"},
         0,
         std::string(RATES_HEADER) + "1,2027-01-01,12.00,340.02,0.00,330.02,10.00,669.98\r\n"
                                     "2,2027-02-01,6.875,337.87,0.00,334.03,3.84,335.95\r\n"
                                     "3,2027-03-01,6.875,337.87,0.00,335.95,1.92,0.00\r\n",
         ""},
        {{"--csv", "car", "--rate", "7.1875@2", "--keep-payment"},
         0,
         std::string(RATES_HEADER) + "1,2027-01-01,12.00,340.02,0.00,330.02,10.00,669.98\r\n"
                                     "2,2027-02-01,7.1875,340.02,0.00,336.01,4.01,333.97\r\n"
                                     "3,2027-03-01,7.1875,335.97,0.00,333.97,2.00,0.00\r\n",
         ""},
        {{"--csv", "changed", "--plan"},
         0,
         std::string(RATES_HEADER) + "1,2027-01-01,12.00,340.02,0.00,330.02,10.00,669.98\r\n"
                                     "2,2027-02-01,12.00,340.02,0.00,333.32,6.70,336.66\r\n"
                                     "3,2027-03-01,24.00,343.39,0.00,336.66,6.73,0.00\r\n",
         ""},
        // The rule alone changes no row, and the header stays as it is.
        {{"--csv", "car", "--keep-payment"},
         0,
         "payment,due_date,monthly_payment,extra,principal,interest,balance\r\n"
         "1,2027-01-01,340.02,0.00,330.02,10.00,669.98\r\n"
         "2,2027-02-01,340.02,0.00,333.32,6.70,336.66\r\n"
         "3,2027-03-01,340.02,0.00,336.66,3.37,0.00\r\n",
         ""},
        {{"--csv", "car", "--rate", "6@1"},
         2,
         "",
         std::string("tallyvista: invalid payment number '1' for --rate (2 or more)\n") + TRY_HELP},
        {{"--csv", "car", "--rate", "-6@2"},
         2,
         "",
         std::string("tallyvista: invalid rate '-6' for --rate\n") + TRY_HELP},
        {{"--csv", "car", "--rate", "6"},
         2,
         "",
         std::string("tallyvista: invalid rate change '6' for --rate: give R@K, the annual rate R "
                     "from payment K\n") +
             TRY_HELP},
        {{"--csv", "car", "--rate", "6@4"},
         2,
         "",
         std::string("tallyvista: payment number 4 for --rate is beyond the 3 payments of car\n") +
             TRY_HELP},
        {{"--csv", "car", "--rate", "6@2", "--rate", "7@2"},
         2,
         "",
         std::string("tallyvista: --rate 7@2: Two rate changes cannot be at the same payment.\n") +
             TRY_HELP},
        {{"--csv", "car", "--rate", "900@2", "--keep-payment"},
         2,
         "",
         std::string("tallyvista: --rate 900@2: Payment 340.02 must be above the interest 502.48 "
                     "at payment 2.\n") +
             TRY_HELP},
        // The plan is checked as one whole, in payment order: in either order
        // the change at payment 61 is the one not covered once the payment
        // is kept at 7.5 % from payment 13.
        {{"--csv", "house", "--rate", "8@61", "--rate", "7.5@13", "--keep-payment"},
         2,
         "",
         std::string("tallyvista: --rate 8@61: Payment 1264.14 must be above the interest 1307.98 "
                     "at payment 61.\n") +
             TRY_HELP},
        {{"--csv", "house", "--rate", "7.5@13", "--rate", "8@61", "--keep-payment"},
         2,
         "",
         std::string("tallyvista: --rate 8@61: Payment 1264.14 must be above the interest 1307.98 "
                     "at payment 61.\n") +
             TRY_HELP},
        // A rate the Annual Rate field refuses, with the main screen's reason.
        {{"--csv", "house", "--rate", "9999999@61"},
         2,
         "",
         std::string("tallyvista: --rate 9999999@61: A result would be too wide for its column on "
                     "the screen\n") +
             TRY_HELP},
        {{"--csv", "car", "--keep-payment=yes"},
         2,
         "",
         std::string("tallyvista: option '--keep-payment' doesn't allow an argument\n") + TRY_HELP},
        {{"--csv",  "car", "--rate", "1@2", "--rate", "2@2", "--rate", "3@2", "--rate", "4@2",
          "--rate", "5@2", "--rate", "6@2", "--rate", "7@2", "--rate", "8@2", "--rate", "9@2"},
         2,
         "",
         std::string("tallyvista: option '--rate' given more than 8 times\n") + TRY_HELP},
    };
    expect_runs(runs, folder.path());
}

// The order of the options decides nothing: 3 % from payment 13 with the
// payment kept covers the interest at 8.5 % from payment 61 (1123.14), so in
// either order the plan is taken and gives the same rows.
TEST(RateExport, TheOrderOfTheOptionsDecidesNothing) {
    ScratchFolder folder;
    ASSERT_EQ(save_analysis_as(analysis_of(test_support::house_loan()), (folder / "house").c_str(),
                               today()),
              FILE_DONE);
    const app_test::ProgramRun in_order = app_test::run_program(
        {"--csv", "house", "--rate", "3@13", "--rate", "8.5@61", "--keep-payment"}, folder.path());
    const app_test::ProgramRun reversed = app_test::run_program(
        {"--csv", "house", "--rate", "8.5@61", "--rate", "3@13", "--keep-payment"}, folder.path());
    ASSERT_EQ(in_order.status, 0) << in_order.err;
    ASSERT_EQ(reversed.status, 0) << reversed.err;
    EXPECT_EQ(reversed.err, "");
    EXPECT_EQ(reversed.out, in_order.out);
    EXPECT_EQ(std::count(in_order.out.begin(), in_order.out.end(), '\n'), 1 + 371);
    EXPECT_NE(in_order.out.find("\r\n61,2032-01-01,8.50,1264.14,0.00,140.99,1123.14,"),
              std::string::npos);
}

}  // namespace

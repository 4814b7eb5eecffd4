// --rate and --keep-payment with --csv NAME, run as a script runs them.
#include <gtest/gtest.h>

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
         std::string("tallyvista: invalid payment number '' for --rate (2 or more)\n") + TRY_HELP},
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
         std::string("tallyvista: --rate 900@2: Payment 340.02 does not cover the interest 502.48 "
                     "at payment 2.\n") +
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

}  // namespace

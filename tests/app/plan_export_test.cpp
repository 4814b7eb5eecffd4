// --csv NAME --plan and the plan options, run as a script runs them.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "calc/recalculate.h"
#include "file/analysis_writer.h"
#include "model/clock.h"
#include "program_run.h"
#include "short_loan.h"
#include "support/scratch_folder.h"

namespace {

using app_test::ProgramRun;
using app_test::run_program;
using test_support::ScratchFolder;

constexpr char PLAN_HEADER[] =
    "payment,due_date,monthly_payment,extra,principal,interest,balance\r\n";
constexpr char PLAN_TRY_HELP[] = "Try 'tallyvista --help' for more information.\n";

// 1000 at 12 % over three months from January 2027, saved with `plan` when given.
void save_car(const std::string& path, bool with_plan) {
    LoanWorksheet ws = app_test::short_loan();
    PrepaymentPlan plan = no_plan(ws);
    plan.one_time[0] = {100, 1};
    ASSERT_EQ(save_analysis_as({ws, with_plan ? plan : no_plan(ws)}, path.c_str(), today()),
              FILE_DONE);
}

TEST(PlanExport, StatusAndOutputOfEachForm) {
    ScratchFolder folder;
    save_car(folder / "car", false);
    save_car(folder / "planned", true);
    // The zero plan's rows are the schedule's with an extra of 0.
    const std::string zero_rows = std::string(PLAN_HEADER) +
                                  "1,2027-01-01,340.02,0.00,330.02,10.00,669.98\r\n"
                                  "2,2027-02-01,340.02,0.00,333.32,6.70,336.66\r\n"
                                  "3,2027-03-01,340.02,0.00,336.66,3.37,0.00\r\n";
    // The last row pays what is owed: the stored balance and interest,
    // 235.655... + 2.356..., summed and stored.
    const std::string saved_rows = std::string(PLAN_HEADER) +
                                   "1,2027-01-01,340.02,100.00,330.02,10.00,569.98\r\n"
                                   "2,2027-02-01,340.02,0.00,334.32,5.70,235.66\r\n"
                                   "3,2027-03-01,238.01,0.00,235.66,2.36,0.00\r\n";
    struct Case {
        std::vector<std::string> arguments;
        int status;
        std::string out;
        std::string err;
    };
    const Case cases[] = {
        {{"--csv", "planned", "--plan"}, 0, saved_rows, ""},
        {{"--plan", "--csv=planned"}, 0, saved_rows, ""},
        {{"--csv", "car", "--plan"}, 1, "", "tallyvista: car: no prepayment plan\n"},
        {{"--csv", "car", "--extra", "0"}, 0, zero_rows, ""},
        {{"--csv", "planned", "--extra", "0"}, 0, zero_rows, ""},  // in place of the file's
        {{"--csv", "car", "--once", "100@1", "--plan"}, 0, saved_rows, ""},
        {{"--csv", "car", "--once", "1,00.0@1"},
         2,
         "",
         std::string("tallyvista: invalid amount '1,00.0' for --once\n") + PLAN_TRY_HELP},
        {{"--csv", "car", "--once", "1@2", "--once", "5@4"},
         2,
         "",
         std::string("tallyvista: payment number 4 for --once is beyond the 3 payments of car\n") +
             PLAN_TRY_HELP},
        {{"--csv", "car", "--extra", "5@4"},
         2,
         "",
         std::string("tallyvista: payment number 4 for --extra is beyond the 3 payments of car\n") +
             PLAN_TRY_HELP},
        {{"--csv", "missing", "--plan"}, 1, "", "tallyvista: missing: No such file or directory\n"},
    };
    for (const Case& c : cases) {
        std::string trace;
        for (const std::string& argument : c.arguments) trace += " " + argument;
        SCOPED_TRACE(trace);
        ProgramRun run = run_program(c.arguments, folder.path());
        EXPECT_EQ(run.status, c.status);
        EXPECT_EQ(run.out, c.out);
        EXPECT_EQ(run.err, c.err);
    }
}

// --csv NAME alone is the amortization schedule, plan or none.
TEST(PlanExport, CsvAloneIgnoresTheSavedPlan) {
    ScratchFolder folder;
    save_car(folder / "car", false);
    save_car(folder / "planned", true);
    ProgramRun plain = run_program({"--csv", "car"}, folder.path());
    ProgramRun planned = run_program({"--csv", "planned"}, folder.path());
    EXPECT_EQ(plain.status, 0);
    EXPECT_EQ(planned.out, plain.out);
}

}  // namespace

// The plan's schedule as CSV: a plan of zeros is the schedule's records with
// an extra of 0, up to the record that pays the loan off, which pays what is
// owed; a plan's extras stand in a column of their own.
#include "reports/schedule_csv.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "report_capture.h"

namespace {

using namespace report_test;

std::string csv_of(const LoanWorksheet& ws, const PrepaymentPlan& plan) {
    const Analysis analysis{ws, plan};
    RowWalk walk = start_rows(analysis, PLANNED_ROWS);
    return capture_file([&](std::FILE* f) { write_schedule_csv(walk, TABLE_PLAN, f); });
}

TEST(PlanCsv, ZerosEndWithThePaymentThatPaysTheLoanOff) {
    const LoanWorksheet ws = short_schedule_loan();
    EXPECT_EQ(csv_of(ws, no_plan(ws)),
              "payment,due_date,monthly_payment,extra,principal,interest,balance\r\n"
              "1,1994-11-01,500.00,0.00,490.00,10.00,510.00\r\n"
              "2,1994-12-01,500.00,0.00,494.90,5.10,15.10\r\n"
              "3,1995-01-01,15.25,0.00,15.10,0.15,0.00\r\n");
}

TEST(PlanCsv, ExtrasInTheirOwnColumn) {
    const LoanWorksheet ws = short_schedule_loan();
    PrepaymentPlan plan = no_plan(ws);
    plan.one_time[0] = {10.0f, 1};
    EXPECT_EQ(csv_of(ws, plan),
              "payment,due_date,monthly_payment,extra,principal,interest,balance\r\n"
              "1,1994-11-01,500.00,10.00,490.00,10.00,500.00\r\n"
              "2,1994-12-01,500.00,0.00,495.00,5.00,5.00\r\n"
              "3,1995-01-01,5.05,0.00,5.00,0.05,0.00\r\n");
}

TEST(PlanCsv, IsTheHeaderAloneWithoutASchedule) {
    LoanWorksheet ws = short_schedule_loan();
    ws.monthly_payment = 0;
    PrepaymentPlan plan = no_plan(ws);
    plan.monthly_extra = 100;
    EXPECT_EQ(csv_of(ws, plan),
              "payment,due_date,monthly_payment,extra,principal,interest,balance\r\n");
}

}  // namespace

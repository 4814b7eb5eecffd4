// The schedule as CSV: the records of a short loan written out in full, and
// the header alone where there is no schedule.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "report_capture.h"
#include "reports/schedule_csv.h"

namespace {

using namespace report_test;

std::string csv_of(const LoanWorksheet& ws) {
    const Analysis analysis = analysis_of(ws);
    RowWalk walk = start_rows(analysis, AMORTIZATION_TABLE_ROWS);
    return capture_file([&](std::FILE* f) { write_schedule_csv(walk, TABLE_AMORTIZATION, f); });
}

// The balance goes below zero in row 3 and is set to zero; after that the
// whole payment is principal. The year turns after a December of its own year.
TEST(ScheduleCsv, WritesOneRecordPerPaymentWithCrLfEnds) {
    EXPECT_EQ(csv_of(short_schedule_loan()),
              "payment,due_date,monthly_payment,principal,interest,balance\r\n"
              "1,1994-11-01,500.00,490.00,10.00,510.00\r\n"
              "2,1994-12-01,500.00,494.90,5.10,15.10\r\n"
              "3,1995-01-01,500.00,499.85,0.15,0.00\r\n"
              "4,1995-02-01,500.00,500.00,0.00,0.00\r\n");
}

TEST(ScheduleCsv, IsTheHeaderAloneWithoutASchedule) {
    LoanWorksheet nothing_financed = short_schedule_loan();
    nothing_financed.amount_financed = 0;
    LoanWorksheet no_payment = short_schedule_loan();
    no_payment.monthly_payment = 0;
    LoanWorksheet no_months = short_schedule_loan();
    no_months.term_months = 0;
    for (const LoanWorksheet& ws : {nothing_financed, no_payment, no_months}) {
        EXPECT_EQ(csv_of(ws), "payment,due_date,monthly_payment,principal,interest,balance\r\n");
    }
}

}  // namespace

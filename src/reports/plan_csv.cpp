/*
 * Writes a prepayment plan as CSV, pulling one row at a time from a plan walk until next_plan_row
 * returns false. The walk keeps the position between calls, and each due date is worked out from
 * the row's own payment number.
 */
#include "reports/plan_csv.h"

#include "calc/schedule.h"
#include "model/text_output.h"

void write_plan_csv(const LoanWorksheet& ws, const PrepaymentPlan& plan, std::FILE* dest) {
    write_text_as_is(dest, "%s\r\n", PLAN_CSV_HEADER);
    PlanWalk walk = start_plan_walk(ws);
    PlanRow row;
    while (next_plan_row(ws, &plan, walk, row)) {
        YearMonth due = payment_due_date(ws.first_payment, row.payment_number);
        write_text_as_is(dest, "%d,%04d-%02d-01,%.2f,%.2f,%.2f,%.2f,%.2f\r\n", row.payment_number,
                         due.year, due.month, static_cast<double>(row.payment),
                         static_cast<double>(row.extra), static_cast<double>(row.principal),
                         static_cast<double>(row.interest), static_cast<double>(row.balance));
    }
}

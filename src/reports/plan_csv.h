// The prepayment plan's schedule as CSV, beside the amortization schedule's.
#pragma once

#include <cstdio>

#include "calc/prepayment_plan.h"
#include "model/worksheet.h"

constexpr char PLAN_CSV_HEADER[] =
    "payment,due_date,monthly_payment,extra,principal,interest,balance";

// Writes the header record, then one record per row of the plan: its number,
// the due date as YYYY-MM-01, and what the row pays (in monthly_payment), the
// extra, principal, interest and balance with two decimals, in the forms of
// the schedule's CSV. Records end in CR LF. Without a schedule there are no
// rows and the header stands alone. Write errors are left to the caller.
void write_plan_csv(const LoanWorksheet& ws, const PrepaymentPlan& plan, std::FILE* dest);

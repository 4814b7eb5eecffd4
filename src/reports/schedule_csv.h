// The amortization schedule as CSV, for spreadsheets and scripts.
#pragma once

#include <cstdio>

#include "model/worksheet.h"

constexpr char SCHEDULE_CSV_HEADER[] =
    "payment,due_date,monthly_payment,principal,interest,balance";

// Writes the header record, then one record per payment with the values of
// the printed schedule's row: its number, the due date as YYYY-MM-01, and the
// payment, principal, interest and balance with two decimals. Records end in
// CR LF. A worksheet with nothing financed or no payment has no schedule and
// gives the header alone. Write errors are left to the caller to find on the
// stream.
void write_schedule_csv(const LoanWorksheet& ws, std::FILE* dest);

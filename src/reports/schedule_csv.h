// The schedule's rows as CSV, for spreadsheets and scripts.
#pragma once

#include <cstdio>

#include "calc/row_walk.h"
#include "calc/whole_cents.h"
#include "reports/row_pages.h"

constexpr char SCHEDULE_CSV_HEADER[] =
    "payment,due_date,monthly_payment,principal,interest,balance";
constexpr char PLAN_CSV_HEADER[] =
    "payment,due_date,monthly_payment,extra,principal,interest,balance";
constexpr char PLAN_RATES_CSV_HEADER[] =
    "payment,due_date,annual_rate,monthly_payment,extra,principal,interest,balance";

// Writes the header record of the table's columns, then one record per row
// of the walk with the values of the printed row: its number, the due date
// as YYYY-MM-01, and what the row pays (in monthly_payment), the plan's
// extra, the principal, interest and balance with two decimals; the plan's
// table with rate changes gives every row's rate after its due date. Records end
// in CR LF. A walk without rows gives the header alone. Write errors are
// left to the caller to find on the stream.
//
// With `costs`, each record gains after the balance the row's mortgage
// insurance and the escrow, and the header their names.
struct CsvCostColumns {
    Cents mortgage_insurance;  // with every payment up to `last_insured`
    int last_insured;          // 0 for none
    Cents escrow;              // with every payment
};
constexpr char CSV_COST_COLUMNS[] = ",mortgage_insurance,escrow";
void write_schedule_csv(RowWalk& walk, RowTable table, std::FILE* dest,
                        const CsvCostColumns* costs = nullptr);

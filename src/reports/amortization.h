// The amortization schedule: one row per payment, paged on the console or
// written into an analysis file.
#pragma once

#include <cstdint>
#include <cstdio>

#include "console/input.h"
#include "model/worksheet.h"

constexpr int AMORT_ROWS_PER_SCREEN = 15;
constexpr int AMORT_ROWS_PER_PAGE = 57;

constexpr char AMORT_PROMPT[] = "Press [Enter] to continue or press [0] and [Enter] to quit: ";

// One payment's share of interest and principal, and the balance it leaves.
// Each is stored as a float before the next is formed from it.
struct AmortizationRow {
    float interest;
    float principal;
    float balance;  // never below 0
};

// The row of one payment of `monthly_payment` on `balance` at `annual_rate` percent.
AmortizationRow amortization_row(float balance, float annual_rate, float monthly_payment);

// The due date of payment `payment_number` (from 1): payment 1 falls due in
// the month of `first_payment`, each later one a month after the one before.
YearMonth payment_due_date(MonthIndex first_payment, int payment_number);

// Pages the schedule on the console, 15 rows to a screen, with a reply from
// `next_reply` after each.
void show_amortization(const LoanWorksheet& ws, const ReplySource& next_reply);

// Writes the schedule into `dest` in printed pages of 57 rows.
void write_amortization(const LoanWorksheet& ws, std::FILE* dest);

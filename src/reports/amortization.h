// The amortization schedule: one row per payment, as text for an analysis
// file and for the pages of the schedule screen.
#pragma once

#include <cstdint>
#include <cstdio>

#include "model/worksheet.h"

constexpr int AMORT_ROWS_PER_PAGE = 57;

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

// The running computation that every page shares. Payment numbers are ints:
// a term of 32767 months must reach its last row without the count wrapping.
struct ScheduleState {
    float balance;
    int payment_number;
};

// The rule, the two heading lines and the rule above a page's rows.
void write_schedule_headings(std::FILE* dest);

// Writes the rows of one page, at most `rows` of them, and advances the state.
void write_schedule_rows(const LoanWorksheet& ws, std::FILE* dest, ScheduleState& state, int rows);

// Writes the schedule into `dest` in printed pages of 57 rows.
void write_amortization(const LoanWorksheet& ws, std::FILE* dest);

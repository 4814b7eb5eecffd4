// The amortization schedule: one row per payment, as text for an analysis
// file and for the pages of the schedule screen.
#pragma once

#include <cstdint>
#include <cstdio>

#include "calc/schedule.h"
#include "model/worksheet.h"

constexpr int AMORT_ROWS_PER_PAGE = 57;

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

// The amortization schedule: one row per payment, paged on the console or
// written into an analysis file.
#pragma once

#include <cstdint>
#include <cstdio>

#include "calc/schedule.h"
#include "console/input.h"
#include "model/worksheet.h"

constexpr int AMORT_ROWS_PER_SCREEN = 15;
constexpr int AMORT_ROWS_PER_PAGE = 57;

constexpr char AMORT_PROMPT[] = "Press [Enter] to continue or press [0] and [Enter] to quit: ";

// Pages the schedule on the console, 15 rows to a screen, with a reply from
// `next_reply` after each.
void show_amortization(const LoanWorksheet& ws, const ReplySource& next_reply);

// Writes the schedule into `dest` in printed pages of 57 rows.
void write_amortization(const LoanWorksheet& ws, std::FILE* dest);

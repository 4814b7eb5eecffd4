// The schedule on the console: pages of 15 rows, each held until a reply.
#pragma once

#include "console/input.h"
#include "model/worksheet.h"

constexpr int AMORT_ROWS_PER_SCREEN = 15;

constexpr char AMORT_PROMPT[] = "Press [Enter] to continue or press [0] and [Enter] to quit: ";

// Pages the schedule on the console, 15 rows to a screen, with a reply from
// `next_reply` after each.
void show_amortization(const LoanWorksheet& ws, const ReplySource& next_reply);

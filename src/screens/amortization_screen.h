// The schedule on the console: pages of 15 rows, each held until a reply.
#pragma once

#include "calc/analysis.h"
#include "console/input.h"
#include "model/worksheet.h"
#include "reports/row_pages.h"

constexpr int AMORT_ROWS_PER_SCREEN = 15;

constexpr char AMORT_PROMPT[] = "Press [Enter] to continue or press [0] and [Enter] to quit: ";

// The frame of a page on the console: the screen cleared before it, the
// prompt after it and a reply from `next_reply`; 0 stops the pages.
PageFrame screen_pages(int rows_per_page, const ReplySource& next_reply);

// Pages the schedule on the console, 15 rows to a screen, with a reply from
// `next_reply` after each.
void show_amortization(const Analysis& analysis, const ReplySource& next_reply);

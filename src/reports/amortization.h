// The amortization schedule and the plan's schedule in an analysis file:
// printed pages of 57 rows, each beginning with a form feed.
#pragma once

#include <cstdio>

#include "calc/analysis.h"
#include "model/text_output.h"
#include "reports/row_pages.h"

constexpr int AMORT_ROWS_PER_PAGE = 57;

// The frame of a printed page: the form feed stands alone on its line, so
// every printed page starts clean.
PageFrame printed_pages();

// Writes the amortization schedule into `dest` in printed pages; nothing
// without a schedule.
void write_amortization(const Analysis& analysis, TextSink dest);

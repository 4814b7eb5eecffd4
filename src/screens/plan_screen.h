// The plan screen behind `p`: the prepayment plan's values and figures, the
// plan's schedule in pages and a chart of the balance.
#pragma once

#include "calc/analysis.h"
#include "calc/analysis_results.h"
#include "console/input.h"
#include "form/page.h"
#include "model/worksheet.h"

// Rows of the plan's schedule a page of the screen shows, as the table's.
constexpr int PLAN_ROWS_PER_SCREEN = 15;

// The plan screen's two pages: the extras, opened from the main screen, and
// the rate changes with the payment rule, opened from the extras with `r`.
// Enter or 0 goes back. The plan changes as values are typed; the worksheet
// does not. `a` shows the plan's schedule, `g` the chart.
extern const PageKind PLAN_EXTRAS_PAGE;
extern const PageKind PLAN_RATES_PAGE;

// The plan's schedule, 15 rows to a screen: Enter shows the next page, 0 and
// Enter go back.
void show_plan_schedule(const Analysis& analysis, const ReplySource& next_reply);

// The balance over time as scheduled and with the plan, held until a reply;
// `results` are the analysis's own (results_of).
void show_plan_chart(const Analysis& analysis, const AnalysisResults& results,
                     const ReplySource& next_reply);

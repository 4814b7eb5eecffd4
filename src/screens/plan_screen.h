// The plan screen behind `p`: the prepayment plan's values and figures, the
// plan's schedule in pages and a chart of the balance.
#pragma once

#include "calc/analysis.h"
#include "calc/analysis_results.h"
#include "console/input.h"
#include "model/worksheet.h"

// Rows of the plan's schedule a page of the screen shows, as the table's.
constexpr int PLAN_ROWS_PER_SCREEN = 15;

// Runs the plan screen until Enter or 0 (or the end of input). The plan
// changes as values are typed; the worksheet does not. `next_reply` holds
// the schedule's pages and the chart.
void show_plan(Analysis& analysis, const ReplySource& next_reply);

// The plan's schedule, 15 rows to a screen: Enter shows the next page, 0 and
// Enter go back.
void show_plan_schedule(const Analysis& analysis, const ReplySource& next_reply);

// The balance over time as scheduled and with the plan, held until a reply;
// `results` are the analysis's own (results_of).
void show_plan_chart(const Analysis& analysis, const AnalysisResults& results,
                     const ReplySource& next_reply);

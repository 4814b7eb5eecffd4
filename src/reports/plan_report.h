// The prepayment plan as text: its values, its figures beside the loan as
// scheduled, and its schedule, for the plan screen and the analysis file.
#pragma once

#include <cstddef>
#include <cstdio>

#include "calc/analysis.h"
#include "calc/analysis_results.h"
#include "calc/plan_fields.h"
#include "calc/plan_figures.h"
#include "calc/plan_layout.h"
#include "calc/prepayment_plan.h"
#include "model/text_output.h"
#include "model/worksheet.h"

// Value row `row` of `page` of PLAN_LAYOUT with the 5-column margin and its
// line end; every field's cell holds a blank, the marked one an X. With
// `term_for_marks` above 0, a payment number beyond that many payments is
// followed by PLAN_BEYOND_MARK, in the blank that leads the next value. A
// rate change not set shows no values.
constexpr char PLAN_BEYOND_MARK = '*';
void format_plan_value_row(char* out, std::size_t capacity, int row, const PrepaymentPlan& plan,
                           PlanFieldId marked, int term_for_marks = 0, int page = PLAN_PAGE_EXTRAS);

// The page and value row a field stands in and the column of its marker
// cell, from 1.
struct PlanCell {
    int row;
    int column;
    int page;
};
PlanCell plan_field_cell(PlanFieldId field);

// The first line of the plan: the title and the monthly payment beside it.
void write_plan_heading(const LoanWorksheet& ws, TextSink dest);

// The value rows of the extras' page, the marked field's cell holding an X.
// The arithmetic's row, right below the heading, goes on with what the plan
// shows in plain words, and with a rate change that the loan at today's
// rate stands against the whole plan; with `beyond_marks`, where a payment number lies beyond the
// term of the analysis's loan, it is marked and the row says what the mark means instead.
void write_plan_values(const Analysis& analysis, PlanFieldId marked, bool beyond_marks,
                       TextSink dest);

// The figures of the loan as it stands (today's rate, no extra), with the
// whole plan and their difference, each column's header saying what it
// holds, then the savings and the note on how they are worked out:
// PLAN_FIGURE_LINES lines. The balloon's line stands before the savings;
// without one, in whole cents what the last month pays (its extra in), else
// the balance left where it is not 0.00, else a blank line.
constexpr int PLAN_FIGURE_LINES = 9;
void write_plan_figures(const PlanComparison& comparison, TextSink dest);

// The rates page below the heading: the payment rule, the rate changes with
// the payment each leaves in force without and with the extras, then the
// number of payments, the most paid in a month (extras in) and the total
// interest at today's rate, at the plan's rates and with the extras too,
// and what the whole plan saves against today's rate (or why the plan
// cannot take its rate changes): PLAN_RATES_LINES lines. Every figure is
// read from `results`, the analysis's own (results_of).
constexpr int PLAN_RATES_LINES = 2 + PLAN_RATE_CHANGE_CAPACITY + 6;
void write_plan_rates(const Analysis& analysis, const AnalysisResults& results, PlanFieldId marked,
                      TextSink dest);

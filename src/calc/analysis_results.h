// What the rows of an analysis give beside themselves, worked out in one
// pass per rule set (no change, as scheduled, with the plan) each time the
// analysis changes, and read from there by the screens, the file and the
// reports rather than walked again.
#pragma once

#include "calc/analysis.h"
#include "calc/plan_figures.h"
#include "calc/rate_changes.h"
#include "calc/row_walk.h"

// What one pass over the rows of one rule set gives.
struct RowsResults {
    PlanFigures figures;
    RateChangePayments payments;  // the payment in force after each rate change
    // The most a month pays, its payment and extra, the row that pays the
    // loan off included, in cents as printed.
    Cents highest;
    // Where a payment kept or worked out again does not cover a month's
    // interest, a figure from the first rate change on is wider than its
    // column, or the rows run into the most there can be; RATE_PROBLEM_NONE
    // otherwise.
    RateCheck check;
};

// One pass over the rows `rules` give for `analysis`.
RowsResults walk_results(const Analysis& analysis, RowRules rules);

// The analysis's results, side by side.
struct AnalysisResults {
    RowsResults unchanged;  // the worksheet's rate throughout, no extra
    RowsResults scheduled;  // the plan's rate changes, no extra
    RowsResults planned;    // the plan's rate changes and extras
    PlanComparison comparison;
    RateCheck check;  // check_rate_changes of the analysis
};

// Every result of `analysis`: a pass for each rule set, in the plan's
// arithmetic; without a rate change the loan as scheduled is the loan
// unchanged, and its pass serves both.
AnalysisResults results_of(const Analysis& analysis);

// Every figure, payment, check and amount alike, amounts by their bits.
bool same_results(const AnalysisResults& a, const AnalysisResults& b);

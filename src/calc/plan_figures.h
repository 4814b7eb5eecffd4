// What a prepayment plan saves: the figures of the rows as scheduled and
// with the plan, side by side. Every amount is in cents as the rows print
// it, so a figure is exactly the sum of its column as shown, and every
// difference is that of the two figures beside it.
#pragma once

#include <cstdint>

#include "calc/analysis.h"
#include "calc/row_walk.h"
#include "calc/whole_cents.h"
#include "model/worksheet.h"

// The cents a row's amount prints as, with two decimals.
Cents shown_cents(RowAmount amount);

// The figures of one run of rows.
struct PlanFigures {
    std::int16_t payments;  // rows
    MonthIndex last_due;    // due date of the last row: first_payment + payments - 1
    Cents total_interest;   // the interest column
    Cents total_extra;      // the extra column
    Cents total_paid;       // the payment column and the extra column
    Cents balance_left;     // the last row's balance; 0 when the loan is paid off
    Cents balloon;          // what the balloon's row pays beyond its payment; 0 without one
    Cents last_payment;     // the last row's payment
    Cents last_paid;        // the last row's payment and extra: what that month pays
};

// The loan as it stands (today's rate, no extra) and with the whole plan
// (its rate changes and its extras), side by side.
struct PlanComparison {
    PlanFigures scheduled;  // the loan as it stands
    PlanFigures planned;
    int balloon_payment;  // balloon_payment_number of the loan; 0 without a balloon
    bool whole_cents;     // both columns in whole cents
    bool rate_changes;    // the plan has a rate change
};

// The figures of the rows `rules` give for `analysis`, summed as they print.
PlanFigures plan_figures(const Analysis& analysis, RowRules rules);

// Rows of the loan as it stands and rows with the whole plan, in the plan's
// arithmetic: what the plan does, its rate changes included.
PlanComparison compare_plan(const Analysis& analysis);

// What the plan saves: payments fewer and interest less, each the difference
// of the two figures beside it.
int payments_saved(const PlanComparison& comparison);
Cents interest_saved(const PlanComparison& comparison);

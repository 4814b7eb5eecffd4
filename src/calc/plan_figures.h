// What a prepayment plan saves: the figures of the rows as scheduled and
// with the plan, side by side.
#pragma once

#include <cstdint>

#include "calc/analysis.h"
#include "calc/row_walk.h"
#include "model/worksheet.h"

// The figures of one run of rows. Sums are formed in extended precision over
// the rows' stored values and stored once.
struct PlanFigures {
    std::int16_t payments;  // rows
    MonthIndex last_due;    // due date of the last row: first_payment + payments - 1
    float total_interest;
    float total_extra;
    float balance_left;  // after the last row; 0 when the loan is paid off
    float total_paid;    // amount financed + total interest - balance left
};

// The loan as scheduled and with the plan, side by side.
struct PlanComparison {
    PlanFigures scheduled;
    PlanFigures planned;
    std::int16_t payments_saved;  // scheduled.payments - planned.payments
    float interest_saved;         // scheduled.total_interest - planned.total_interest, stored
};

PlanFigures plan_figures(const Analysis& analysis, RowRules rules);
PlanComparison compare_plan(const Analysis& analysis);

#include "calc/plan_figures.h"

PlanFigures plan_figures(const Analysis& analysis, RowRules rules) {
    const LoanWorksheet& ws = analysis.ws;
    RowWalk walk = start_rows(analysis, rules);
    long double interest = 0;
    long double extra = 0;
    int payments = 0;
    ScheduleRow row;
    while (next_row(walk, row)) {
        interest += row.interest.stored;
        extra += row.extra.stored;
        ++payments;
    }
    PlanFigures figures;
    figures.payments = static_cast<std::int16_t>(payments);
    figures.last_due = static_cast<MonthIndex>(ws.first_payment + payments - 1);
    figures.total_interest = static_cast<float>(interest);
    figures.total_extra = static_cast<float>(extra);
    figures.balance_left = walk.balance;
    figures.total_paid = static_cast<float>(static_cast<long double>(ws.amount_financed) +
                                            figures.total_interest - figures.balance_left);
    return figures;
}

PlanComparison compare_plan(const Analysis& analysis) {
    PlanComparison comparison;
    comparison.scheduled = plan_figures(analysis, SCHEDULED_ROWS);
    comparison.planned = plan_figures(analysis, PLANNED_ROWS);
    comparison.payments_saved =
        static_cast<std::int16_t>(comparison.scheduled.payments - comparison.planned.payments);
    comparison.interest_saved =
        static_cast<float>(static_cast<long double>(comparison.scheduled.total_interest) -
                           comparison.planned.total_interest);
    return comparison;
}

#include "calc/plan_figures.h"

Cents shown_cents(RowAmount amount) {
    return amount.in_cents ? amount.cents : cents_shown(amount.stored);
}

PlanFigures plan_figures(const Analysis& analysis, RowRules rules) {
    const LoanWorksheet& ws = analysis.ws;
    RowWalk walk = start_rows(analysis, rules);
    PlanFigures figures{};
    int payments = 0;
    ScheduleRow row;
    while (next_row(walk, row)) {
        figures.total_interest += shown_cents(row.interest);
        figures.total_extra += shown_cents(row.extra);
        figures.total_paid += shown_cents(row.payment) + shown_cents(row.extra);
        figures.last_payment = shown_cents(row.payment);
        figures.last_paid = shown_cents(row.payment) + shown_cents(row.extra);
        figures.balance_left = shown_cents(row.balance);
        if (row.balloon) {
            figures.balloon = shown_cents(row.payment) - shown_cents(payment_in_force(walk));
        }
        ++payments;
    }
    figures.payments = static_cast<std::int16_t>(payments);
    figures.last_due = static_cast<MonthIndex>(ws.first_payment + payments - 1);
    return figures;
}

PlanComparison compare_plan(const Analysis& analysis) {
    PlanComparison comparison{};
    comparison.scheduled =
        plan_figures(analysis, plan_row_rules(analysis.plan, EXTRAS_NONE, RATES_OF_WORKSHEET));
    comparison.planned = plan_figures(analysis, plan_row_rules(analysis.plan, EXTRAS_OF_PLAN));
    comparison.balloon_payment = balloon_payment_number(analysis.ws);
    comparison.whole_cents = analysis.plan.arithmetic == PLAN_WHOLE_CENTS;
    comparison.rate_changes = plan_has_rate_change(analysis.plan);
    return comparison;
}

int payments_saved(const PlanComparison& comparison) {
    return comparison.scheduled.payments - comparison.planned.payments;
}

Cents interest_saved(const PlanComparison& comparison) {
    return comparison.scheduled.total_interest - comparison.planned.total_interest;
}

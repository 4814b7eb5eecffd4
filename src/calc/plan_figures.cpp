/*
 * Compares a loan's rows with and without its prepayment plan. compare_plan has plan_figures walk
 * the rows twice under different rules, and the two savings functions subtract one result from the
 * other without walking again.
 */
#include "calc/plan_figures.h"

#include "calc/analysis_results.h"

Cents shown_cents(RowAmount amount) {
    return amount.in_cents ? amount.cents : cents_shown(amount.stored);
}

PlanFigures plan_figures(const Analysis& analysis, RowRules rules) {
    return walk_results(analysis, rules).figures;
}

PlanComparison compare_plan(const Analysis& analysis) {
    PlanComparison comparison{};
    // Both sets of rules come from the same plan; they differ in the extras and the rates asked
    // for.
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

// Negative when the planned rows cost more interest, as a change to a higher rate can make them.
Cents interest_saved(const PlanComparison& comparison) {
    return comparison.scheduled.total_interest - comparison.planned.total_interest;
}

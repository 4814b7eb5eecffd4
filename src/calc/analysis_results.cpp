#include "calc/analysis_results.h"

RowsResults walk_results(const Analysis& analysis, RowRules rules) {
    const LoanWorksheet& ws = analysis.ws;
    const PrepaymentPlan& plan = analysis.plan;
    RowsResults results{};
    results.highest =
        rules.arithmetic == ARITHMETIC_WHOLE_CENTS ? cents_amount(0) : stored_amount(0);
    PlanFigures& figures = results.figures;
    RowWalk walk = start_rows(analysis, rules);
    int payments = 0;
    ScheduleRow row;
    while (next_row(walk, row)) {
        figures.total_interest += shown_cents(row.interest);
        figures.total_extra += shown_cents(row.extra);
        figures.total_paid += shown_cents(row.payment) + shown_cents(row.extra);
        figures.last_payment = shown_cents(row.payment);
        figures.balance_left = shown_cents(row.balance);
        if (row.balloon) {
            figures.balloon = shown_cents(row.payment) - shown_cents(payment_in_force(walk));
        }
        ++payments;
        if (amount_value(row.payment) > amount_value(results.highest))
            results.highest = row.payment;
        for (int i = 0; i < PLAN_RATE_CHANGE_CAPACITY; ++i) {
            if (!rate_change_is_set(plan.rate_changes[i])) continue;
            if (plan.rate_changes[i].payment != row.payment_number) continue;
            results.payments.applies[i] = true;
            results.payments.payment[i] = payment_in_force(walk);
        }
    }
    figures.payments = static_cast<std::int16_t>(payments);
    figures.last_due = static_cast<MonthIndex>(ws.first_payment + payments - 1);
    RateCheck& check = results.check;
    if (walk.uncovered_payment != 0) {
        check.problem = RATE_PROBLEM_NOT_COVERED;
        check.payment_number = walk.uncovered_payment;
        check.payment = walk.uncovered_by;
        check.interest = walk.uncovered_interest;
    } else if (rows_hit_limit(walk)) {
        check.problem = RATE_PROBLEM_TOO_LONG;
        check.row_limit = walk.row_limit;
    }
    return results;
}

AnalysisResults results_of(const Analysis& analysis) {
    const PrepaymentPlan& plan = analysis.plan;
    AnalysisResults results{};
    results.scheduled = walk_results(analysis, plan_row_rules(plan, EXTRAS_NONE));
    results.planned = walk_results(analysis, plan_row_rules(plan, EXTRAS_OF_PLAN));
    // No change is due with any row, so the rates of the plan are the
    // worksheet's throughout.
    results.unchanged =
        plan_has_rate_change(plan)
            ? walk_results(analysis, plan_row_rules(plan, EXTRAS_NONE, RATES_OF_WORKSHEET))
            : results.scheduled;
    results.comparison = {results.scheduled.figures, results.planned.figures,
                          balloon_payment_number(analysis.ws), plan.arithmetic == PLAN_WHOLE_CENTS};
    results.check = rate_check_of(plan, results.scheduled.check, results.planned.check);
    return results;
}

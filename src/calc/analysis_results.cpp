#include "calc/analysis_results.h"

#include <bit>
#include <cstdint>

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

namespace {

bool same_amount(const RowAmount& a, const RowAmount& b) {
    return a.in_cents == b.in_cents && a.cents == b.cents &&
           std::bit_cast<std::uint32_t>(a.stored) == std::bit_cast<std::uint32_t>(b.stored);
}

bool same_check(const RateCheck& a, const RateCheck& b) {
    return a.problem == b.problem && a.payment_number == b.payment_number &&
           same_amount(a.payment, b.payment) && same_amount(a.interest, b.interest) &&
           a.row_limit == b.row_limit;
}

bool same_figures(const PlanFigures& a, const PlanFigures& b) {
    return a.payments == b.payments && a.last_due == b.last_due &&
           a.total_interest == b.total_interest && a.total_extra == b.total_extra &&
           a.total_paid == b.total_paid && a.balance_left == b.balance_left &&
           a.balloon == b.balloon && a.last_payment == b.last_payment;
}

bool same_rows_results(const RowsResults& a, const RowsResults& b) {
    for (int i = 0; i < PLAN_RATE_CHANGE_CAPACITY; ++i) {
        if (a.payments.applies[i] != b.payments.applies[i] ||
            !same_amount(a.payments.payment[i], b.payments.payment[i])) {
            return false;
        }
    }
    return same_figures(a.figures, b.figures) && same_amount(a.highest, b.highest) &&
           same_check(a.check, b.check);
}

}  // namespace

bool same_results(const AnalysisResults& a, const AnalysisResults& b) {
    return same_rows_results(a.unchanged, b.unchanged) &&
           same_rows_results(a.scheduled, b.scheduled) && same_rows_results(a.planned, b.planned) &&
           same_figures(a.comparison.scheduled, b.comparison.scheduled) &&
           same_figures(a.comparison.planned, b.comparison.planned) &&
           a.comparison.balloon_payment == b.comparison.balloon_payment &&
           a.comparison.whole_cents == b.comparison.whole_cents && same_check(a.check, b.check);
}

#include "calc/analysis_results.h"

#include <bit>
#include <climits>
#include <cstdint>

#include "calc/commit.h"

namespace {

// Largest cents a row's amount (10 columns, "9999999.99") and a figure of
// the plan (14 columns, its difference with a sign) print within.
constexpr Cents ROW_CENTS_LIMIT = 999'999'999;
constexpr Cents FIGURE_CENTS_LIMIT = 999'999'999'999;

bool amount_fits(RowAmount amount) {
    return amount.in_cents ? amount.cents <= ROW_CENTS_LIMIT
                           : fits_columns(amount.stored, VALUE_COLUMNS);
}

// The balloon's row pays the balance beside its payment, as the loan has it
// without a plan: only its interest and extra are the rates' doing.
bool row_fits(const RowWalk& walk, const ScheduleRow& row) {
    return amount_fits(payment_in_force(walk)) &&
           (row.balloon || (amount_fits(row.payment) && amount_fits(row.principal))) &&
           amount_fits(row.extra) && amount_fits(row.interest) && amount_fits(row.balance);
}

// The smallest payment above `after` that a set change names, or INT_MAX.
int change_after(const PrepaymentPlan& plan, int after) {
    int next = INT_MAX;
    for (const RateChange& change : plan.rate_changes) {
        if (rate_change_is_set(change) && change.payment > after && change.payment < next) {
            next = change.payment;
        }
    }
    return next;
}

// The payment of the change in force at row `k`: the latest at or before it.
int change_in_force(const PrepaymentPlan& plan, int k) {
    int found = 0;
    for (const RateChange& change : plan.rate_changes) {
        if (rate_change_is_set(change) && change.payment <= k && change.payment > found) {
            found = change.payment;
        }
    }
    return found;
}

}  // namespace

RowsResults walk_results(const Analysis& analysis, RowRules rules) {
    const LoanWorksheet& ws = analysis.ws;
    const PrepaymentPlan& plan = analysis.plan;
    RowsResults results{};
    PlanFigures& figures = results.figures;
    RowWalk walk = start_rows(analysis, rules);
    int payments = 0;
    // The rows look at the changes only at the payments they name.
    const int first_change = change_after(plan, 0);
    int next_change = first_change;
    int too_wide_at = 0;
    ScheduleRow row;
    // Only the last row's balance is kept, so it is shown once, after the walk.
    RowAmount last_balance{};
    while (next_row(walk, row)) {
        const Cents interest = shown_cents(row.interest);
        const Cents extra = shown_cents(row.extra);
        const Cents payment = shown_cents(row.payment);
        figures.total_interest += interest;
        figures.total_extra += extra;
        figures.total_paid += payment + extra;
        figures.last_payment = payment;
        figures.last_paid = payment + extra;
        last_balance = row.balance;
        if (row.balloon) figures.balloon = payment - shown_cents(payment_in_force(walk));
        ++payments;
        if (figures.last_paid > results.highest) results.highest = figures.last_paid;
        if (row.payment_number == next_change) {
            for (int i = 0; i < PLAN_RATE_CHANGE_CAPACITY; ++i) {
                if (!rate_change_is_set(plan.rate_changes[i])) continue;
                if (plan.rate_changes[i].payment != row.payment_number) continue;
                results.payments.applies[i] = true;
                results.payments.payment[i] = payment_in_force(walk);
            }
            next_change = change_after(plan, row.payment_number);
        }
        // From the first change on, every figure must fit its column.
        if (too_wide_at == 0 && rules.rates == RATES_OF_PLAN &&
            row.payment_number >= first_change &&
            (!row_fits(walk, row) || figures.total_interest > FIGURE_CENTS_LIMIT ||
             figures.total_paid > FIGURE_CENTS_LIMIT)) {
            too_wide_at = row.payment_number;
        }
    }
    if (payments > 0) figures.balance_left = shown_cents(last_balance);
    figures.payments = static_cast<std::int16_t>(payments);
    figures.last_due = static_cast<MonthIndex>(ws.first_payment + payments - 1);
    RateCheck& check = results.check;
    if (too_wide_at != 0) {
        check.problem = RATE_PROBLEM_TOO_WIDE;
        check.refusal = REFUSAL_TOO_WIDE;
        check.payment_number = change_in_force(plan, too_wide_at);
    } else if (walk.uncovered_payment != 0) {
        check.problem = RATE_PROBLEM_NOT_COVERED;
        check.payment_number = walk.uncovered_payment;
        check.payment = walk.uncovered_by;
        check.interest = walk.uncovered_interest;
    } else if (rows_hit_limit(walk)) {
        check.problem = RATE_PROBLEM_TOO_LONG;
        check.row_limit = walk.row_limit;
        check.last_due = ws.first_payment + walk.row_limit - 1;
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
    // The whole plan against the loan as it stands.
    results.comparison = {results.unchanged.figures, results.planned.figures,
                          balloon_payment_number(analysis.ws), plan.arithmetic == PLAN_WHOLE_CENTS,
                          plan_has_rate_change(plan)};
    // In the order check_rate_changes looks: two changes at one payment, a
    // rate the Annual Rate field refuses, then what the passes found.
    results.check = rate_check_of(analysis, {}, {});
    if (rate_check_passed(results.check)) results.check = rates_check(analysis);
    if (rate_check_passed(results.check)) {
        results.check = rate_check_of(analysis, results.scheduled.check, results.planned.check);
    }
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
           a.row_limit == b.row_limit && a.last_due == b.last_due && a.refusal == b.refusal;
}

bool same_figures(const PlanFigures& a, const PlanFigures& b) {
    return a.payments == b.payments && a.last_due == b.last_due &&
           a.total_interest == b.total_interest && a.total_extra == b.total_extra &&
           a.total_paid == b.total_paid && a.balance_left == b.balance_left &&
           a.balloon == b.balloon && a.last_payment == b.last_payment && a.last_paid == b.last_paid;
}

bool same_rows_results(const RowsResults& a, const RowsResults& b) {
    for (int i = 0; i < PLAN_RATE_CHANGE_CAPACITY; ++i) {
        if (a.payments.applies[i] != b.payments.applies[i] ||
            !same_amount(a.payments.payment[i], b.payments.payment[i])) {
            return false;
        }
    }
    return same_figures(a.figures, b.figures) && a.highest == b.highest &&
           same_check(a.check, b.check);
}

}  // namespace

bool same_results(const AnalysisResults& a, const AnalysisResults& b) {
    return same_rows_results(a.unchanged, b.unchanged) &&
           same_rows_results(a.scheduled, b.scheduled) && same_rows_results(a.planned, b.planned) &&
           same_figures(a.comparison.scheduled, b.comparison.scheduled) &&
           same_figures(a.comparison.planned, b.comparison.planned) &&
           a.comparison.balloon_payment == b.comparison.balloon_payment &&
           a.comparison.whole_cents == b.comparison.whole_cents &&
           a.comparison.rate_changes == b.comparison.rate_changes && same_check(a.check, b.check);
}

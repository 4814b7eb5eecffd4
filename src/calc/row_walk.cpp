#include "calc/row_walk.h"

#include <cmath>
#include <cstdint>

#include "calc/loan_math.h"
#include "calc/schedule.h"

bool has_schedule(const LoanWorksheet& ws) {
    return ws.monthly_payment > 0 && ws.amount_financed > 0;
}

int balloon_payment_number(const LoanWorksheet& ws) {
    const long double months = static_cast<long double>(ws.balloon_years) * MONTHS_PER_YEAR;
    // The recalculation refuses a balloon beyond the 16-bit count, so the
    // step count is within reach whenever it is before the term's end.
    if (!(months > 0) || !(months < ws.term_months)) return 0;
    const int steps = static_cast<int>(std::ceil(months));
    return steps < ws.term_months ? steps : 0;
}

RowWalk start_rows(const Analysis& analysis, RowRules rules) {
    const LoanWorksheet& ws = analysis.ws;
    RowWalk walk{};
    walk.analysis = &analysis;
    walk.rules = rules;
    walk.balance = ws.amount_financed;
    walk.payment = ws.monthly_payment;
    walk.next_payment = 1;
    walk.balloon_payment = rules.end == ROWS_UNTIL_PAID ? balloon_payment_number(ws) : 0;
    walk.ended = !has_schedule(ws) || ws.term_months < 1;
    walk.annual_rate = ws.annual_rate;
    const int dated = INT16_MAX - ws.first_payment + 1;
    walk.row_limit = dated < COUNT_LIMIT ? dated : COUNT_LIMIT;
    return walk;
}

namespace {

// The plan's change due at payment k, if one is and it names another rate
// than the one in force: a change to the same rate works nothing out again,
// so that it gives exactly the rows without it.
void take_rate_change(RowWalk& walk, int k) {
    const LoanWorksheet& ws = walk.analysis->ws;
    const PrepaymentPlan& plan = walk.analysis->plan;
    if (k < 2 || k > ws.term_months) return;
    for (const RateChange& change : plan.rate_changes) {
        if (change.payment != k || change.annual_rate == walk.annual_rate) continue;
        walk.annual_rate = change.annual_rate;
        if (plan.payment_rule == PAYMENT_KEPT) {
            walk.past_term = true;
            if (walk.uncovered_payment == 0 &&
                !(walk.payment > month_interest(walk.balance, walk.annual_rate))) {
                walk.uncovered_payment = k;
                walk.uncovered_interest =
                    static_cast<float>(month_interest(walk.balance, walk.annual_rate));
            }
        } else if (walk.balance > 0) {
            // The balance after row k - 1 over the payments left of the term.
            walk.payment = loan_payment(walk.balance, walk.annual_rate,
                                        static_cast<float>(ws.term_months - (k - 1)));
        }
        return;
    }
}

}  // namespace

bool next_row(RowWalk& walk, ScheduleRow& row) {
    if (walk.ended) return false;
    const LoanWorksheet& ws = walk.analysis->ws;
    const int k = walk.next_payment++;
    if (walk.rules.rates == RATES_OF_PLAN) take_rate_change(walk, k);
    if (walk.uncovered_payment == k) {
        // A kept payment below the month's interest would owe more each row
        // without end: the rows stop before it, the balance left owing.
        walk.next_payment = k;
        walk.ended = true;
        return false;
    }
    const float balance = walk.balance;
    const AmortizationRow table = amortization_row(balance, walk.annual_rate, walk.payment);
    row.payment_number = k;
    row.annual_rate = walk.annual_rate;
    row.interest = {table.interest};
    row.balloon = false;
    if (walk.rules.end == ROWS_UNTIL_PAID && table.principal >= balance && balance > 0) {
        // This payment pays the loan off: what is owed, and no more.
        row.principal = {balance};
        row.payment = {static_cast<float>(static_cast<long double>(balance) + table.interest)};
        row.extra = {0};
        row.balance = {0};
    } else {
        row.principal = {table.principal};
        row.payment = {walk.payment};
        float extra =
            walk.rules.extras == EXTRAS_OF_PLAN ? extras_due(ws, walk.analysis->plan, k) : 0.0f;
        if (extra > table.balance) extra = table.balance;
        row.extra = {extra};
        row.balance = {static_cast<float>(static_cast<long double>(table.balance) - extra)};
        if (k == walk.balloon_payment) {
            // The balance still owed falls due with this payment.
            const long double owed = row.balance.stored;
            row.payment = {static_cast<float>(row.payment.stored + owed)};
            row.principal = {static_cast<float>(row.principal.stored + owed)};
            row.balance = {0};
            row.balloon = true;
        }
    }
    walk.balance = row.balance.stored;
    walk.ended = (k >= ws.term_months && !walk.past_term) || k >= walk.row_limit ||
                 (walk.rules.end == ROWS_UNTIL_PAID && walk.balance == 0);
    return true;
}

bool rows_hit_limit(const RowWalk& walk) {
    return walk.ended && walk.past_term && walk.next_payment > walk.row_limit && walk.balance > 0;
}

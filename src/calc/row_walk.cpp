#include "calc/row_walk.h"

#include <climits>
#include <cmath>
#include <cstdint>

#include "calc/loan_math.h"
#include "calc/schedule.h"
#include "model/number_format.h"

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

RowRules plan_row_rules(const PrepaymentPlan& plan, RowExtras extras, RowRates rates) {
    return {ROWS_UNTIL_PAID, extras,
            plan.arithmetic == PLAN_WHOLE_CENTS ? ARITHMETIC_WHOLE_CENTS : ARITHMETIC_WORKSHEET,
            rates};
}

namespace {

// The smallest payment above `after` that a set change of the plan names,
// or INT_MAX for none.
int next_change_after(const PrepaymentPlan& plan, int after) {
    int next = INT_MAX;
    for (const RateChange& change : plan.rate_changes) {
        if (rate_change_is_set(change) && change.payment > after && change.payment < next) {
            next = change.payment;
        }
    }
    return next;
}

}  // namespace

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
    // A change takes effect from payment 2 on.
    walk.next_change = rules.rates == RATES_OF_PLAN ? next_change_after(analysis.plan, 1) : INT_MAX;
    const int dated = INT16_MAX - ws.first_payment + 1;
    walk.row_limit = dated < COUNT_LIMIT ? dated : COUNT_LIMIT;
    // The cents of the amounts as the screen shows them; a loan they cannot
    // hold has no rows in cents. Nor has one whose payment, to the cent, is
    // not above the first month's interest (a payment the worksheet found
    // equal to it in single precision): its balance would grow without end.
    if (!walk.ended && rules.arithmetic == ARITHMETIC_WHOLE_CENTS) {
        Cents payment = 0;
        Cents interest = 0;
        walk.ended = !start_cents_walk(ws.amount_financed, ws.annual_rate, ws.monthly_payment,
                                       ws.term_months, walk.cents) ||
                     !cents_payment_covers(ws, payment, interest);
    }
    return walk;
}

bool cents_payment_covers(const LoanWorksheet& ws, Cents& payment, Cents& interest) {
    payment = 0;
    interest = 0;
    Cents financed = 0;
    Cents shown_payment = 0;
    DecimalRate rate{};
    if (!has_schedule(ws) || ws.term_months < 1 || !cents_of_amount(ws.amount_financed, financed) ||
        !cents_of_amount(ws.monthly_payment, shown_payment) ||
        !decimal_rate(ws.annual_rate, rate)) {
        return true;
    }
    // Nothing financed as the screen shows it: no rows, as without a schedule.
    if (financed <= 0 || financed > CENTS_LIMIT || shown_payment > CENTS_LIMIT) return true;
    payment = shown_payment;
    interest = month_interest_cents(financed, rate);
    return payment > interest;
}

AmountText amount_text(RowAmount amount) {
    AmountText shown;
    if (amount.in_cents) {
        format_cents(shown.text, sizeof shown.text, amount.cents);
    } else {
        format_text(shown.text, sizeof shown.text, "%.2f", static_cast<double>(amount.stored));
    }
    return shown;
}

RowAmount payment_in_force(const RowWalk& walk) {
    if (walk.rules.arithmetic == ARITHMETIC_WHOLE_CENTS) return cents_amount(walk.cents.payment);
    return stored_amount(walk.payment);
}

namespace {

// The plan's change due at payment k that names another rate than the one
// in force, or null: a change to the same rate works nothing out again, so
// that it gives exactly the rows without it. Only the term's payments take
// a change.
const RateChange* rate_change_due(RowWalk& walk, int k) {
    if (k < walk.next_change) return nullptr;
    const LoanWorksheet& ws = walk.analysis->ws;
    walk.next_change = next_change_after(walk.analysis->plan, k);
    if (k > ws.term_months) return nullptr;
    for (const RateChange& change : walk.analysis->plan.rate_changes) {
        if (change.payment == k && change.annual_rate != walk.annual_rate) return &change;
    }
    return nullptr;
}

// The change due at payment k, in the walk's arithmetic: from it the rate
// is the change's. Under "keep the payment" the rows run on past the term;
// otherwise the payment is worked out again over the payments left of the
// term, in whole cents by the engine, which `cents` tells of the change
// (null in the worksheet's arithmetic). Either way a payment that does not
// cover the month's interest at the new rate, whose balance would never
// fall, is where the walk stops.
void take_rate_change(RowWalk& walk, int k, CentsRowInput* cents) {
    const LoanWorksheet& ws = walk.analysis->ws;
    const RateChange* change = rate_change_due(walk, k);
    if (change == nullptr) return;
    const bool kept = walk.analysis->plan.payment_rule == PAYMENT_KEPT;
    // The payments left of the term, this one included.
    const int left = ws.term_months - (k - 1);
    bool covered = true;
    RowAmount payment{};
    RowAmount interest{};
    if (cents != nullptr) {
        // The rate exactly as a decimal; one the cents cannot hold is no change.
        DecimalRate rate{};
        if (!decimal_rate(change->annual_rate, rate)) return;
        cents->rate_changes = true;
        cents->new_rate = rate;
        if (kept || walk.cents.balance > 0) {
            // The engine works the payment out again itself, the same way.
            const Cents next = kept ? walk.cents.payment
                                    : reamortized_payment_cents(walk.cents.balance, rate, left);
            Cents owed = 0;
            covered = payment_covers_interest(walk.cents.balance, rate, next, owed);
            payment = cents_amount(next);
            interest = cents_amount(owed);
        }
    } else if (kept || walk.balance > 0) {
        if (!kept) {
            walk.payment =
                loan_payment(walk.balance, change->annual_rate, static_cast<float>(left));
        }
        const long double owed = month_interest(walk.balance, change->annual_rate);
        covered = walk.payment > owed;
        payment = stored_amount(walk.payment);
        interest = stored_amount(static_cast<float>(owed));
    }
    walk.annual_rate = change->annual_rate;
    if (kept) walk.past_term = true;
    if (walk.uncovered_payment == 0 && !covered) {
        walk.uncovered_payment = k;
        walk.uncovered_by = payment;
        walk.uncovered_interest = interest;
    }
}

// A kept payment below the month's interest would owe more each row without
// end: the rows stop before it, the balance left owing.
bool stops_uncovered(RowWalk& walk, int k) {
    if (walk.uncovered_payment != k) return false;
    walk.next_payment = k;
    walk.ended = true;
    return true;
}

// One row in whole cents: the engine's, with the extras, the rate changes,
// the term's last row and the balloon as the rules give them.
bool next_row_in_cents(RowWalk& walk, ScheduleRow& row) {
    const LoanWorksheet& ws = walk.analysis->ws;
    const PrepaymentPlan& plan = walk.analysis->plan;
    const int k = walk.next_payment++;
    CentsRowInput input{};
    input.rule = plan.payment_rule == PAYMENT_KEPT ? CENTS_KEEP_PAYMENT : CENTS_REAMORTIZE;
    take_rate_change(walk, k, &input);
    if (stops_uncovered(walk, k)) return false;
    input.extras = walk.rules.extras == EXTRAS_OF_PLAN ? extras_due_cents(ws, plan, k) : 0;
    // Once a change keeps the payment, the rows run on until the balance is 0.
    input.settles = k >= ws.term_months && !walk.past_term;
    input.balloon = k == walk.balloon_payment;
    CentsRow cents;
    if (!next_cents_row(walk.cents, input, cents)) {
        walk.ended = true;
        return false;
    }
    row.payment_number = cents.number;
    row.annual_rate = walk.annual_rate;
    row.payment = cents_amount(cents.payment);
    row.extra = cents_amount(cents.extra);
    row.principal = cents_amount(cents.principal);
    row.interest = cents_amount(cents.interest);
    row.balance = cents_amount(cents.balance);
    // The row that pays the loan off pays no more than its payment; the
    // balloon's pays the balance left beside it.
    row.balloon = input.balloon && cents.payment > walk.cents.payment;
    walk.ended =
        walk.cents.ended || (k >= ws.term_months && !walk.past_term) || k >= walk.row_limit;
    return true;
}

}  // namespace

bool next_row(RowWalk& walk, ScheduleRow& row) {
    if (walk.ended) return false;
    if (walk.rules.arithmetic == ARITHMETIC_WHOLE_CENTS) return next_row_in_cents(walk, row);
    const LoanWorksheet& ws = walk.analysis->ws;
    const int k = walk.next_payment++;
    take_rate_change(walk, k, nullptr);
    if (stops_uncovered(walk, k)) return false;
    const float balance = walk.balance;
    const AmortizationRow table = amortization_row(balance, walk.annual_rate, walk.payment);
    row.payment_number = k;
    row.annual_rate = walk.annual_rate;
    row.interest = stored_amount(table.interest);
    row.balloon = false;
    if (walk.rules.end == ROWS_UNTIL_PAID && table.principal >= balance && balance > 0) {
        // This payment pays the loan off: what is owed, and no more.
        row.principal = stored_amount(balance);
        row.payment =
            stored_amount(static_cast<float>(static_cast<long double>(balance) + table.interest));
        row.extra = stored_amount(0);
        row.balance = stored_amount(0);
    } else {
        row.principal = stored_amount(table.principal);
        row.payment = stored_amount(walk.payment);
        float extra =
            walk.rules.extras == EXTRAS_OF_PLAN ? extras_due(ws, walk.analysis->plan, k) : 0.0f;
        if (extra > table.balance) extra = table.balance;
        row.extra = stored_amount(extra);
        row.balance =
            stored_amount(static_cast<float>(static_cast<long double>(table.balance) - extra));
        if (k == walk.balloon_payment) {
            // The balance still owed falls due with this payment.
            const long double owed = row.balance.stored;
            row.payment = stored_amount(static_cast<float>(row.payment.stored + owed));
            row.principal = stored_amount(static_cast<float>(row.principal.stored + owed));
            row.balance = stored_amount(0);
            row.balloon = true;
        }
    }
    walk.balance = row.balance.stored;
    walk.ended = (k >= ws.term_months && !walk.past_term) || k >= walk.row_limit ||
                 (walk.rules.end == ROWS_UNTIL_PAID && walk.balance == 0);
    return true;
}

bool rows_hit_limit(const RowWalk& walk) {
    const bool owing =
        walk.rules.arithmetic == ARITHMETIC_WHOLE_CENTS ? walk.cents.balance > 0 : walk.balance > 0;
    return walk.ended && walk.past_term && walk.next_payment > walk.row_limit && owing;
}

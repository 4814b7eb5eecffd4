#include "calc/row_walk.h"

#include <cmath>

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

RowRules plan_row_rules(const PrepaymentPlan& plan, RowExtras extras) {
    return {ROWS_UNTIL_PAID, extras,
            plan.arithmetic == PLAN_WHOLE_CENTS ? ARITHMETIC_WHOLE_CENTS : ARITHMETIC_WORKSHEET};
}

RowWalk start_rows(const Analysis& analysis, RowRules rules) {
    const LoanWorksheet& ws = analysis.ws;
    const int balloon = rules.end == ROWS_UNTIL_PAID ? balloon_payment_number(ws) : 0;
    RowWalk walk{&analysis,
                 rules,
                 ws.amount_financed,
                 ws.monthly_payment,
                 1,
                 balloon,
                 !has_schedule(ws) || ws.term_months < 1,
                 {}};
    // The cents of the amounts as the screen shows them; a loan they cannot
    // hold has no rows in cents. Nor has one whose payment, to the cent, is
    // not above the first month's interest (a payment the worksheet found
    // equal to it in single precision): its balance would grow without end.
    if (!walk.ended && rules.arithmetic == ARITHMETIC_WHOLE_CENTS) {
        Cents interest = 0;
        walk.ended = !start_cents_walk(ws.amount_financed, ws.annual_rate, ws.monthly_payment,
                                       ws.term_months, walk.cents) ||
                     !payment_covers_interest(walk.cents.balance, walk.cents.rate,
                                              walk.cents.payment, interest);
    }
    return walk;
}

RowAmount payment_in_force(const RowWalk& walk) {
    if (walk.rules.arithmetic == ARITHMETIC_WHOLE_CENTS) return cents_amount(walk.cents.payment);
    return stored_amount(walk.payment);
}

namespace {

// One row in whole cents: the engine's, with the extras, the term's last row
// and the balloon as the rules give them.
bool next_row_in_cents(RowWalk& walk, ScheduleRow& row) {
    const LoanWorksheet& ws = walk.analysis->ws;
    const int k = walk.next_payment++;
    CentsRowInput input{};
    input.extras =
        walk.rules.extras == EXTRAS_OF_PLAN ? extras_due_cents(ws, walk.analysis->plan, k) : 0;
    input.settles = k >= ws.term_months;
    input.balloon = k == walk.balloon_payment;
    // The row that pays the loan off is that row alone, balloon or not.
    const Cents interest = month_interest_cents(walk.cents.balance, walk.cents.rate);
    const bool pays_off = input.settles || walk.cents.payment - interest >= walk.cents.balance;
    CentsRow cents;
    if (!next_cents_row(walk.cents, input, cents)) {
        walk.ended = true;
        return false;
    }
    row.payment_number = cents.number;
    row.payment = cents_amount(cents.payment);
    row.extra = cents_amount(cents.extra);
    row.principal = cents_amount(cents.principal);
    row.interest = cents_amount(cents.interest);
    row.balance = cents_amount(cents.balance);
    row.balloon = input.balloon && !pays_off;
    walk.ended = walk.cents.ended || k >= ws.term_months;
    return true;
}

}  // namespace

bool next_row(RowWalk& walk, ScheduleRow& row) {
    if (walk.ended) return false;
    if (walk.rules.arithmetic == ARITHMETIC_WHOLE_CENTS) return next_row_in_cents(walk, row);
    const LoanWorksheet& ws = walk.analysis->ws;
    const int k = walk.next_payment++;
    const float balance = walk.balance;
    const AmortizationRow table = amortization_row(balance, ws.annual_rate, walk.payment);
    row.payment_number = k;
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
    walk.ended = k >= ws.term_months || (walk.rules.end == ROWS_UNTIL_PAID && walk.balance == 0);
    return true;
}

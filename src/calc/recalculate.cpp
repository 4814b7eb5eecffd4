#include "calc/recalculate.h"

#include <cmath>
#include <cstdint>

#include "calc/loan_math.h"

namespace {

// Counts and dates are worked out in int and kept only when they fit the
// worksheet's 16-bit members; wrapping would give a plainly wrong date or term.
bool fits_count(int value) { return value >= INT16_MIN && value <= INT16_MAX; }

// last_payment = term_months + first_payment − 1.
Refusal tie_last_payment(LoanWorksheet& ws) {
    const int last = ws.term_months + ws.first_payment - 1;
    if (!fits_count(last)) return REFUSAL_LAST_PAYMENT_BEYOND;
    ws.last_payment = static_cast<MonthIndex>(last);
    return REFUSAL_NONE;
}

void tie_term_years(LoanWorksheet& ws) {
    const float months = ws.term_months;
    ws.term_years = static_cast<float>(months / static_cast<long double>(MONTHS_PER_YEAR));
}

// After every change of the term: payments beyond its end would step the
// remaining balance past it, and a balloon beyond it would step the balloon
// balance past it, below zero, and inflate the totals with payments the loan
// never has. A balloon limited so is the end of the loan, with no balance.
void limit_to_term(LoanWorksheet& ws) {
    if (ws.payments_paid > ws.term_months) ws.payments_paid = ws.term_months;
    if (ws.balloon_years > ws.term_years) ws.balloon_years = ws.term_years;
}

// (down_payment ÷ purchase_price) × 100, only for a positive price.
void derive_percent_down(LoanWorksheet& ws) {
    if (ws.purchase_price > 0) {
        ws.percent_down = static_cast<float>(
            (static_cast<long double>(ws.down_payment) / ws.purchase_price) * PERCENT_SCALE);
    }
}

// Down payment from the percentage, then the amount financed from the stored
// down payment. A percentage above 100 (only an analysis file holds one) would
// leave a negative amount: it becomes 0, as after a change of the down payment.
void derive_from_percent_down(LoanWorksheet& ws) {
    ws.down_payment = static_cast<float>(
        (static_cast<long double>(ws.percent_down) / PERCENT_SCALE) * ws.purchase_price);
    ws.amount_financed =
        static_cast<float>(static_cast<long double>(ws.purchase_price) - ws.down_payment);
    if (ws.amount_financed <= 0) ws.amount_financed = 0;
}

// Step 1: the fields tied to the one that changed.
Refusal propagate_change(LoanWorksheet& ws, FieldId changed) {
    switch (changed) {
        case FIELD_FIRST_PAYMENT:
            return tie_last_payment(ws);
        case FIELD_PURCHASE_PRICE:
        case FIELD_PERCENT_DOWN:
            derive_from_percent_down(ws);
            return REFUSAL_NONE;
        case FIELD_DOWN_PAYMENT:
            derive_percent_down(ws);
            ws.amount_financed =
                static_cast<float>(static_cast<long double>(ws.purchase_price) - ws.down_payment);
            if (ws.amount_financed <= 0) ws.amount_financed = 0;
            return REFUSAL_NONE;
        case FIELD_TERM_MONTHS: {
            tie_term_years(ws);
            const Refusal last = tie_last_payment(ws);
            if (last == REFUSAL_NONE) limit_to_term(ws);
            return last;
        }
        case FIELD_LAST_PAYMENT: {
            const int months = ws.last_payment - ws.first_payment + 1;
            if (!fits_count(months)) return REFUSAL_TERM_BEYOND;
            ws.term_months = static_cast<std::int16_t>(months);
            tie_term_years(ws);
            limit_to_term(ws);
            return REFUSAL_NONE;
        }
        case FIELD_AMOUNT_FINANCED:
            ws.down_payment = static_cast<float>(static_cast<long double>(ws.purchase_price) -
                                                 ws.amount_financed);
            derive_percent_down(ws);
            return REFUSAL_NONE;
        case FIELD_TERM_YEARS: {
            // The term in months is the extended product truncated toward zero;
            // it must be a 16-bit count. The range test comes first, since
            // converting a value beyond it to an integer is undefined; a
            // non-finite term fails it too.
            const long double months = static_cast<long double>(ws.term_years) * MONTHS_PER_YEAR;
            if (!(months > INT16_MIN - 1 && months < INT16_MAX + 1)) return REFUSAL_TERM_BEYOND;
            ws.term_months = static_cast<std::int16_t>(months);
            const Refusal last = tie_last_payment(ws);
            if (last == REFUSAL_NONE) limit_to_term(ws);
            return last;
        }
        case FIELD_MONTHLY_PAYMENT: {
            payment_count(ws.amount_financed, ws.monthly_payment, ws.annual_rate, ws.term_months);
            tie_term_years(ws);
            const Refusal last = tie_last_payment(ws);
            if (last == REFUSAL_NONE) limit_to_term(ws);  // as for the other changes of the term
            return last;
        }
        default:
            return REFUSAL_NONE;
    }
}

// What the month-by-month walks of Step 2 give.
struct MonthlyWalks {
    float remaining_balance;  // after paid_steps monthly steps
    float balloon_balance;    // after balloon_steps monthly steps
    float interest_paid;      // the interest of the interest year
};

// The remaining balance, the balloon balance and the interest paid each walk
// the loan month by month from the amount financed. The first two apply the
// same monthly step with the same payment, so one walk serves both; the
// interest-year schedule stores each month's interest
// and is a walk of its own. Neither reads the other, so they run side by side:
// on the longest loan (32767 months each) the processor overlaps their
// divisions, which halves the time. Each keeps its storage points exactly as
// if it ran alone.
MonthlyWalks walk_months(const LoanWorksheet& ws, int paid_steps, int balloon_steps,
                         int schedule_months) {
    const float payment = ws.monthly_payment;
    const float rate = ws.annual_rate;
    MonthlyWalks result = {ws.amount_financed, ws.amount_financed, 0};
    float balance = ws.amount_financed;
    float schedule_balance = ws.amount_financed;
    // In int: interest_year × 12 + 12 passes 32767 in the last years a
    // MonthIndex holds, and a 16-bit month index would wrap after 32767.
    const int year_start = ws.interest_year * 12;
    const int balance_steps = paid_steps > balloon_steps ? paid_steps : balloon_steps;
    // The schedule's months after the interest year add nothing to the
    // interest paid: its walk ends with that year's last month.
    const int year_end_step = year_start + 12 - ws.first_payment + 1;
    if (schedule_months > year_end_step) schedule_months = year_end_step > 0 ? year_end_step : 0;
    const int months = balance_steps > schedule_months ? balance_steps : schedule_months;
    for (int step = 1; step <= months; ++step) {
        if (step <= balance_steps) {
            balance = monthly_step(balance, payment, rate);
            if (step == paid_steps) result.remaining_balance = balance;
            if (step == balloon_steps) result.balloon_balance = balance;
        }
        if (step <= schedule_months) {
            const int k = ws.first_payment + step - 1;
            const float interest = static_cast<float>(month_interest(schedule_balance, rate));
            if (year_start < k && k <= year_start + 12) {
                result.interest_paid =
                    static_cast<float>(static_cast<long double>(result.interest_paid) + interest);
            }
            schedule_balance = static_cast<float>(schedule_balance -
                                                  (static_cast<long double>(payment) - interest));
        }
    }
    return result;
}

// Step 2: every derived result, the same whatever changed.
Refusal derive_results(LoanWorksheet& ws) {
    const float months = ws.term_months;

    // The monthly payment; a negative rate takes the division.
    if (ws.amount_financed > 0 && months > 0) {
        ws.monthly_payment = loan_payment(ws.amount_financed, ws.annual_rate, months);
    }

    // The totals over the term.
    ws.total_loan_cost = static_cast<float>(static_cast<long double>(ws.monthly_payment) * months);
    ws.total_interest =
        static_cast<float>(static_cast<long double>(ws.total_loan_cost) - ws.amount_financed);

    // Nothing financed.
    if (ws.amount_financed <= 0) {
        ws.payments_paid = 0;
        ws.remaining_payment = 0;
        ws.monthly_payment = 0;
        ws.total_interest = 0;
        ws.total_loan_cost = 0;
    }

    // The interest year is settled before the walks, which need it; nothing
    // between the totals and the interest paid reads or writes the dates or
    // the interest year, so the results are those of the plain order.
    // An interest year outside the loan's years moves to the first one.
    const std::int16_t first_year = decode_month_index(ws.first_payment).year;
    const std::int16_t last_year = decode_month_index(ws.last_payment).year;
    if (ws.interest_year < first_year || ws.interest_year > last_year)
        ws.interest_year = first_year;
    // The interest-year schedule runs the whole term from the first payment
    // to the last; that span is a count of months too.
    const bool schedule = ws.monthly_payment > 0 && ws.annual_rate > 0;
    const int schedule_months = ws.last_payment - ws.first_payment + 1;
    if (schedule && schedule_months > COUNT_LIMIT) return REFUSAL_SCHEDULE_TOO_LONG;
    // The balloon takes as many steps as the smallest whole number not below
    // balloon_years × 12. That step count is a count of months like the
    // others: a balloon beyond COUNT_LIMIT months (or not finite) cannot be
    // one, and the recalculation is refused whether or not a payment would
    // step it.
    const long double balloon_months = static_cast<long double>(ws.balloon_years) * MONTHS_PER_YEAR;
    if (!(balloon_months <= COUNT_LIMIT)) return REFUSAL_BALLOON_TOO_LONG;
    const bool stepping = ws.monthly_payment > 0;
    const int balloon_steps =
        stepping && balloon_months > 0 ? static_cast<int>(std::ceil(balloon_months)) : 0;
    const int paid_steps = stepping && ws.payments_paid > 0 ? ws.payments_paid : 0;
    const MonthlyWalks walks =
        walk_months(ws, paid_steps, balloon_steps, schedule ? schedule_months : 0);

    // The balance after the payments made; exactly 0 once all are made,
    // not the small rest the rounded steps leave.
    ws.remaining_balance = walks.remaining_balance;
    if (ws.payments_paid == ws.term_months) ws.remaining_balance = 0;

    // A new payment must exceed the month's interest, or it is cleared; the
    // remaining payments are counted only for a balance and payment left.
    if (month_interest(ws.remaining_balance, ws.annual_rate) >= ws.remaining_payment)
        ws.remaining_payment = 0;
    payment_count(ws.remaining_balance, ws.remaining_payment, ws.annual_rate,
                  ws.remaining_payments);
    if (ws.remaining_balance <= 0 || ws.remaining_payment <= 0) ws.remaining_payments = 0;

    // The schedule always runs the full term from the amount financed;
    // payments_paid and remaining_payment take no part in it.
    ws.interest_paid = walks.interest_paid;

    // The balance when the balloon falls due; none when the balloon is the
    // end of the loan or there is no balloon.
    ws.balloon_balance = walks.balloon_balance;
    if (ws.balloon_years == ws.term_years) ws.balloon_balance = 0;
    if (ws.balloon_years == 0) ws.balloon_balance = 0;

    // A loan settled at the balloon date: the payments up to then, formed
    // from the product itself, plus the balance then owed, stored once.
    if (ws.balloon_years > 0 && ws.monthly_payment > 0) {
        ws.total_loan_cost =
            static_cast<float>(balloon_months * ws.monthly_payment + ws.balloon_balance);
        ws.total_interest =
            static_cast<float>(static_cast<long double>(ws.total_loan_cost) - ws.amount_financed);
    }

    // What the purchase costs in all.
    ws.total_investment =
        static_cast<float>(static_cast<long double>(ws.total_loan_cost) + ws.down_payment);
    return REFUSAL_NONE;
}

bool all_floats_finite(const LoanWorksheet& ws) {
    for (const FloatMember& value : FLOAT_MEMBERS) {
        if (!std::isfinite(ws.*value.member)) return false;
    }
    return true;
}

}  // namespace

// The one rule that keeps absurd values off the screen and out of files: the
// recalculation runs on a copy and commits it only when
//   - every value of the result fits its column on the main screen (or, with
//     ACCEPT_FINITE, is finite): up to
//     9,999,999 for a field, 999,999,936 for a balance or total (the float
//     just below 10^9), and a sign takes a column. A wider value would push
//     the rest of its row aside, under the marker's brackets, and wrap the
//     screen; inf and nan never fit, and
//   - the loan keeps at least one payment: a term of 0 months or fewer (a term
//     in years just above 0.08, a one-month loan whose payment exceeds the
//     amount, a term read from a file) would leave a stale payment beside a
//     last payment before the first, and
//   - every count and date it derives fits 16 bits: last_payment from the term
//     and first payment, term_months from the dates or from term_years × 12
//     truncated (at most 32767), the schedule of the interest year
//     (first to last payment, at most COUNT_LIMIT months) and the balloon's step
//     count (balloon_years × 12 at most COUNT_LIMIT).
// Otherwise it returns false and the worksheet stays exactly as it was; the
// field editor and the file reader refuse the value that led there.
// A payment count that would need more than COUNT_LIMIT steps is not a refusal:
// it is no count, and the field that would take it keeps its value.
Refusal recalculate_or_refuse(LoanWorksheet& ws, FieldId changed, Acceptance acceptance) {
    LoanWorksheet next = ws;
    Refusal refusal = propagate_change(next, changed);
    if (refusal != REFUSAL_NONE) return refusal;
    if (next.term_months < 1) return REFUSAL_NO_PAYMENT_LEFT;
    refusal = derive_results(next);
    if (refusal != REFUSAL_NONE) return refusal;
    if (!all_floats_finite(next)) return REFUSAL_NOT_FINITE;
    if (acceptance == ACCEPT_FITS_SCREEN && !worksheet_fits_screen(next)) return REFUSAL_TOO_WIDE;
    ws = next;
    return REFUSAL_NONE;
}

bool recalculate(LoanWorksheet& ws, FieldId changed, Acceptance acceptance) {
    return recalculate_or_refuse(ws, changed, acceptance) == REFUSAL_NONE;
}

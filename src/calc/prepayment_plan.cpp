/*
 * Builds a plan with nothing set for a loan, tests which values a plan may hold, orders its rate
 * changes and adds up the extras due with one payment. The range of payment numbers comes from the
 * worksheet's term and payments made. plan_values_hold looks at the plan alone, so a payment past
 * the term passes there and is left to the checks that take the worksheet.
 */
#include "calc/prepayment_plan.h"

#include "calc/schedule.h"
#include "calc/whole_cents.h"

namespace {

constexpr std::int16_t DECEMBER = 12;

bool payment_holds(int payment) { return payment >= 1 && payment <= PLAN_PAYMENT_LIMIT; }

}  // namespace

PrepaymentPlan no_plan(const LoanWorksheet& ws) {
    PrepaymentPlan plan{};
    plan.start_payment = static_cast<std::int16_t>(plan_first_payment_number(ws));
    plan.yearly_month = DECEMBER;
    // An extra of amount 0 needs a payment number too, since plan_values_hold refuses a payment
    // below 1 in every one-time slot.
    for (OneTimeExtra& once : plan.one_time) once.payment = plan.start_payment;
    plan.payment_rule = PAYMENT_REAMORTIZED;
    for (RateChange& change : plan.rate_changes) change.annual_rate = ws.annual_rate;
    return plan;
}

bool plan_is_set(const PrepaymentPlan& plan) {
    if (plan.arithmetic == PLAN_WHOLE_CENTS) return true;
    if (plan.monthly_extra != 0 || plan.yearly_extra != 0) return true;
    for (const OneTimeExtra& once : plan.one_time) {
        if (once.amount != 0) return true;
    }
    return plan_has_rate_change(plan);
}

bool plan_has_rate_change(const PrepaymentPlan& plan) {
    for (const RateChange& change : plan.rate_changes) {
        if (rate_change_is_set(change)) return true;
    }
    return false;
}

// A NaN fails the first comparison, so it is refused before its width is looked at.
bool plan_rate_fits(float value) { return value >= 0 && fits_columns(value, VALUE_COLUMNS); }

bool plan_amount_fits(float value) { return value >= 0 && fits_columns(value, VALUE_COLUMNS); }

int plan_first_payment_number(const LoanWorksheet& ws) {
    const int last = plan_last_payment_number(ws);
    const int first = ws.payments_paid + 1;
    // With 360 of 360 payments made the next would be 361, so the last number, 360, is given and
    // the range is never empty.
    if (first > last) return last;
    return first < 1 ? 1 : first;
}

int plan_last_payment_number(const LoanWorksheet& ws) {
    return ws.term_months > 1 ? ws.term_months : 1;
}

PlanPaymentCheck check_plan_payment(const LoanWorksheet& ws, int payment) {
    if (payment > plan_last_payment_number(ws)) return PAYMENT_BEYOND_TERM;
    if (payment < plan_first_payment_number(ws)) return PAYMENT_ALREADY_MADE;
    return PAYMENT_IN_RANGE;
}

bool plan_payment_beyond_term(const LoanWorksheet& ws, int payment) {
    return payment > plan_last_payment_number(ws);
}

bool plan_has_payment_beyond_term(const PrepaymentPlan& plan, const LoanWorksheet& ws) {
    // An extra's payment counts here even where its amount is 0; rate changes are not looked at.
    if (plan_payment_beyond_term(ws, plan.start_payment)) return true;
    for (const OneTimeExtra& once : plan.one_time) {
        if (plan_payment_beyond_term(ws, once.payment)) return true;
    }
    return false;
}

bool plan_values_hold(const PrepaymentPlan& plan) {
    if (!plan_amount_fits(plan.monthly_extra) || !plan_amount_fits(plan.yearly_extra)) return false;
    if (plan.yearly_month < 1 || plan.yearly_month > DECEMBER) return false;
    if (plan.arithmetic != PLAN_WORKSHEET_ARITHMETIC && plan.arithmetic != PLAN_WHOLE_CENTS) {
        return false;
    }
    if (!payment_holds(plan.start_payment)) return false;
    for (const OneTimeExtra& once : plan.one_time) {
        if (!plan_amount_fits(once.amount) || !payment_holds(once.payment)) return false;
    }
    if (plan.payment_rule != PAYMENT_REAMORTIZED && plan.payment_rule != PAYMENT_KEPT) return false;
    for (const RateChange& change : plan.rate_changes) {
        // An unset change must have a fitting rate as well; only its payment number goes untested.
        if (!plan_rate_fits(change.annual_rate)) return false;
        if (rate_change_is_set(change) && (change.payment < 2 || !payment_holds(change.payment)))
            return false;
    }
    return true;
}

int order_rate_changes(PrepaymentPlan& plan, int slot) {
    // An insertion sort of eight: a set change before an unset one, then by payment.
    const auto before = [](const RateChange& a, const RateChange& b) {
        // Without this case a set change, its payment above 0, would not move ahead of an unset
        // one.
        if (!rate_change_is_set(b)) return rate_change_is_set(a);
        return rate_change_is_set(a) && a.payment < b.payment;
    };
    for (int i = 1; i < PLAN_RATE_CHANGE_CAPACITY; ++i) {
        // Equal payments are not swapped, so they keep the order they came in.
        for (int j = i; j > 0 && before(plan.rate_changes[j], plan.rate_changes[j - 1]); --j) {
            const RateChange moved = plan.rate_changes[j];
            plan.rate_changes[j] = plan.rate_changes[j - 1];
            plan.rate_changes[j - 1] = moved;
            // The slot follows its change through each swap: in payments 24, 36, 12, slot 2 goes
            // to 1, then 0, while slot 0 ends at 1.
            if (slot == j) {
                slot = j - 1;
            } else if (slot == j - 1) {
                slot = j;
            }
        }
    }
    return slot;
}

bool rate_changes_share_a_payment(const PrepaymentPlan& plan) {
    for (int i = 0; i < PLAN_RATE_CHANGE_CAPACITY; ++i) {
        for (int j = i + 1; j < PLAN_RATE_CHANGE_CAPACITY; ++j) {
            const RateChange& a = plan.rate_changes[i];
            if (rate_change_is_set(a) && a.payment == plan.rate_changes[j].payment) return true;
        }
    }
    return false;
}

float extras_due(const LoanWorksheet& ws, const PrepaymentPlan& plan, int k) {
    long double sum = 0;
    // One-time extras stand outside this test: with a start of 13, one at payment 6 is still paid.
    if (k >= plan.start_payment) {
        sum += plan.monthly_extra;
        // A yearly extra of 0 adds nothing, so its due date is not decoded.
        if (plan.yearly_extra != 0 &&
            payment_due_date(ws.first_payment, k).month == plan.yearly_month) {
            sum += plan.yearly_extra;
        }
    }
    for (const OneTimeExtra& once : plan.one_time) {
        if (once.payment == k) sum += once.amount;
    }
    return static_cast<float>(sum);
}

std::int64_t extras_due_cents(const LoanWorksheet& ws, const PrepaymentPlan& plan, int k) {
    Cents sum = 0;
    if (k >= plan.start_payment) {
        // Each extra becomes cents before it is added: two of 10.004 give 2000 cents, where their
        // sum, 20.008, would show as 20.01.
        sum += cents_shown(plan.monthly_extra);
        if (plan.yearly_extra != 0 &&
            payment_due_date(ws.first_payment, k).month == plan.yearly_month) {
            sum += cents_shown(plan.yearly_extra);
        }
    }
    for (const OneTimeExtra& once : plan.one_time) {
        if (once.payment == k) sum += cents_shown(once.amount);
    }
    return sum;
}

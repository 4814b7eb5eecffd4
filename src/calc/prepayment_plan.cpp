#include "calc/prepayment_plan.h"

#include "calc/schedule.h"

namespace {

constexpr std::int16_t DECEMBER = 12;

std::int16_t within_term(int payment, const LoanWorksheet& ws) {
    const int last = plan_last_payment_number(ws);
    if (payment > last) return static_cast<std::int16_t>(last);
    if (payment < 1) return 1;
    return static_cast<std::int16_t>(payment);
}

bool payment_fits(int payment, const LoanWorksheet& ws) {
    return payment >= 1 && payment <= plan_last_payment_number(ws);
}

}  // namespace

PrepaymentPlan no_plan(const LoanWorksheet& ws) {
    PrepaymentPlan plan{};
    plan.start_payment = within_term(ws.payments_paid + 1, ws);
    plan.yearly_month = DECEMBER;
    for (OneTimeExtra& once : plan.one_time) once.payment = plan.start_payment;
    return plan;
}

bool plan_is_set(const PrepaymentPlan& plan) {
    if (plan.monthly_extra != 0 || plan.yearly_extra != 0) return true;
    for (const OneTimeExtra& once : plan.one_time) {
        if (once.amount != 0) return true;
    }
    return false;
}

bool plan_amount_fits(float value) { return value >= 0 && fits_columns(value, VALUE_COLUMNS); }

int plan_last_payment_number(const LoanWorksheet& ws) {
    return ws.term_months > 1 ? ws.term_months : 1;
}

bool plan_fits_worksheet(const PrepaymentPlan& plan, const LoanWorksheet& ws) {
    if (!plan_amount_fits(plan.monthly_extra) || !plan_amount_fits(plan.yearly_extra)) return false;
    if (plan.yearly_month < 1 || plan.yearly_month > DECEMBER) return false;
    if (!payment_fits(plan.start_payment, ws)) return false;
    for (const OneTimeExtra& once : plan.one_time) {
        if (!plan_amount_fits(once.amount) || !payment_fits(once.payment, ws)) return false;
    }
    return true;
}

void limit_plan_to_term(PrepaymentPlan& plan, const LoanWorksheet& ws) {
    plan.start_payment = within_term(plan.start_payment, ws);
    for (OneTimeExtra& once : plan.one_time) once.payment = within_term(once.payment, ws);
}

float extras_due(const LoanWorksheet& ws, const PrepaymentPlan& plan, int k) {
    long double sum = 0;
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

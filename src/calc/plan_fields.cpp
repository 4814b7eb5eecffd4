#include "calc/plan_fields.h"

namespace {

constexpr std::int16_t DECEMBER = 12;

float* amount_of(PrepaymentPlan& plan, PlanFieldId field) {
    if (is_rate_change_field(field)) return &plan.rate_changes[rate_change_of(field)].annual_rate;
    if (field == PLAN_FIELD_MONTHLY) return &plan.monthly_extra;
    if (field == PLAN_FIELD_YEARLY) return &plan.yearly_extra;
    return &plan.one_time[(field - PLAN_FIELD_FIRST_ONCE) / 2].amount;
}

std::int16_t* number_of(PrepaymentPlan& plan, PlanFieldId field) {
    if (field == PLAN_FIELD_START) return &plan.start_payment;
    if (field == PLAN_FIELD_MONTH) return &plan.yearly_month;
    if (field == PLAN_FIELD_RULE) return &plan.payment_rule;
    if (is_rate_change_field(field)) return &plan.rate_changes[rate_change_of(field)].payment;
    return &plan.one_time[(field - PLAN_FIELD_FIRST_ONCE) / 2].payment;
}

}  // namespace

ScanForm plan_field_form(PlanFieldId field) {
    return plan_field_is_float(field) ? SCAN_FLOAT : SCAN_INTEGER;
}

FieldValue plan_field_value(const PrepaymentPlan& plan, PlanFieldId field) {
    FieldValue value;
    PrepaymentPlan held = plan;
    if (plan_field_is_float(field)) {
        value.x = *amount_of(held, field);
    } else {
        value.n = *number_of(held, field);
    }
    return value;
}

bool plan_field_counts(const PrepaymentPlan& plan, PlanFieldId field) {
    if (field == PLAN_FIELD_RULE) return plan_has_rate_change(plan);
    if (plan_field_kind(field) == PLAN_VALUE_RATE) {
        return rate_change_is_set(plan.rate_changes[rate_change_of(field)]);
    }
    return true;
}

bool apply_plan_value(PrepaymentPlan& plan, const LoanWorksheet& ws, PlanFieldId field,
                      const FieldValue& value) {
    if (field < 0 || field >= PLAN_FIELD_COUNT) return false;
    switch (plan_field_kind(field)) {
        case PLAN_VALUE_AMOUNT:
            if (!plan_amount_fits(value.x)) return false;
            *amount_of(plan, field) = value.x == 0 ? 0.0f : value.x;
            return true;
        case PLAN_VALUE_PAYMENT:
            if (value.n < 1 || value.n > plan_last_payment_number(ws)) return false;
            break;
        case PLAN_VALUE_MONTH:
            if (value.n < 1 || value.n > DECEMBER) return false;
            break;
        case PLAN_VALUE_RULE:
            if (value.n != PAYMENT_REAMORTIZED && value.n != PAYMENT_KEPT) return false;
            break;
        case PLAN_VALUE_CHANGE_PAYMENT:
            if (value.n != 0 && (value.n < 2 || value.n > plan_last_payment_number(ws)))
                return false;
            break;
        case PLAN_VALUE_RATE:
            if (!plan_rate_fits(value.x)) return false;
            *amount_of(plan, field) = value.x == 0 ? 0.0f : value.x;
            return true;
    }
    *number_of(plan, field) = value.n;
    return true;
}

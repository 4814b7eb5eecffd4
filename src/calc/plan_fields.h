// The values of a prepayment plan as fields: each one's label, form and
// rule, shared by the plan screen's editor, the file's plan block and its
// reader, so that a value is taken on the same terms wherever it comes from.
#pragma once

#include <cstdint>

#include "calc/field_rules.h"
#include "calc/prepayment_plan.h"
#include "model/worksheet.h"

using PlanFieldId = std::int16_t;

// The monthly extra and its start, the yearly extra and its month, then each
// one-time extra's amount and payment number; then the payment rule and each
// rate change's payment number and rate.
constexpr PlanFieldId PLAN_FIELD_MONTHLY = 0;
constexpr PlanFieldId PLAN_FIELD_START = 1;
constexpr PlanFieldId PLAN_FIELD_YEARLY = 2;
constexpr PlanFieldId PLAN_FIELD_MONTH = 3;
constexpr PlanFieldId PLAN_FIELD_FIRST_ONCE = 4;  // amount; its payment number follows
constexpr PlanFieldId PLAN_FIELD_RULE = PLAN_FIELD_FIRST_ONCE + 2 * PLAN_ONE_TIME_CAPACITY;
constexpr PlanFieldId PLAN_FIELD_FIRST_CHANGE = PLAN_FIELD_RULE + 1;  // payment; its rate follows
constexpr int PLAN_FIELD_COUNT = PLAN_FIELD_FIRST_CHANGE + 2 * PLAN_RATE_CHANGE_CAPACITY;

enum PlanValueKind : std::uint8_t {
    PLAN_VALUE_AMOUNT,          // money: 0 or more, within the money column
    PLAN_VALUE_PAYMENT,         // a payment number, 1 to plan_last_payment_number
    PLAN_VALUE_MONTH,           // a calendar month, 1 to 12
    PLAN_VALUE_RULE,            // PAYMENT_REAMORTIZED or PAYMENT_KEPT
    PLAN_VALUE_CHANGE_PAYMENT,  // 0 for no change, or 2 to plan_last_payment_number
    PLAN_VALUE_RATE,            // an annual rate: 0 or more, within the rate column
};

constexpr bool is_rate_change_field(PlanFieldId field) {
    return field >= PLAN_FIELD_FIRST_CHANGE && field < PLAN_FIELD_COUNT;
}

// The rate change a field of one belongs to, from 0.
constexpr int rate_change_of(PlanFieldId field) { return (field - PLAN_FIELD_FIRST_CHANGE) / 2; }

constexpr PlanValueKind plan_field_kind(PlanFieldId field) {
    if (field == PLAN_FIELD_MONTH) return PLAN_VALUE_MONTH;
    if (field == PLAN_FIELD_START) return PLAN_VALUE_PAYMENT;
    if (field == PLAN_FIELD_RULE) return PLAN_VALUE_RULE;
    if (is_rate_change_field(field)) {
        return (field - PLAN_FIELD_FIRST_CHANGE) % 2 == 0 ? PLAN_VALUE_CHANGE_PAYMENT
                                                          : PLAN_VALUE_RATE;
    }
    if (field >= PLAN_FIELD_FIRST_ONCE && (field - PLAN_FIELD_FIRST_ONCE) % 2 == 1) {
        return PLAN_VALUE_PAYMENT;
    }
    return PLAN_VALUE_AMOUNT;
}

// True for the fields that hold a float: the amounts and the rates.
constexpr bool plan_field_is_float(PlanFieldId field) {
    return plan_field_kind(field) == PLAN_VALUE_AMOUNT || plan_field_kind(field) == PLAN_VALUE_RATE;
}

// SCAN_FLOAT for the amounts and rates, SCAN_INTEGER for the others.
ScanForm plan_field_form(PlanFieldId field);

// The value as stored: an amount or a rate in `x`, a number in `n`.
FieldValue plan_field_value(const PrepaymentPlan& plan, PlanFieldId field);

// True when the value of `field` is part of the plan: not the rate of a
// change that is not set, nor the rule of a plan without a rate change.
bool plan_field_counts(const PrepaymentPlan& plan, PlanFieldId field);

// The field's rule: stores the converted value when it is one the plan takes
// for `ws` (see plan_fits_worksheet) and returns true; otherwise the plan
// stays as it was. -0 is stored as 0.
[[nodiscard]] bool apply_plan_value(PrepaymentPlan& plan, const LoanWorksheet& ws,
                                    PlanFieldId field, const FieldValue& value);

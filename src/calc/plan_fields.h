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
// one-time extra's amount and payment number.
constexpr PlanFieldId PLAN_FIELD_MONTHLY = 0;
constexpr PlanFieldId PLAN_FIELD_START = 1;
constexpr PlanFieldId PLAN_FIELD_YEARLY = 2;
constexpr PlanFieldId PLAN_FIELD_MONTH = 3;
constexpr PlanFieldId PLAN_FIELD_FIRST_ONCE = 4;  // amount; its payment number follows
constexpr int PLAN_FIELD_COUNT = PLAN_FIELD_FIRST_ONCE + 2 * PLAN_ONE_TIME_CAPACITY;

enum PlanValueKind : std::uint8_t {
    PLAN_VALUE_AMOUNT,   // money: 0 or more, within the money column
    PLAN_VALUE_PAYMENT,  // a payment number, 1 to plan_last_payment_number
    PLAN_VALUE_MONTH,    // a calendar month, 1 to 12
};

constexpr PlanValueKind plan_field_kind(PlanFieldId field) {
    if (field == PLAN_FIELD_MONTH) return PLAN_VALUE_MONTH;
    if (field == PLAN_FIELD_START) return PLAN_VALUE_PAYMENT;
    if (field >= PLAN_FIELD_FIRST_ONCE && (field - PLAN_FIELD_FIRST_ONCE) % 2 == 1) {
        return PLAN_VALUE_PAYMENT;
    }
    return PLAN_VALUE_AMOUNT;
}

// SCAN_FLOAT for the amounts, SCAN_INTEGER for the others.
ScanForm plan_field_form(PlanFieldId field);

// The value as stored: an amount in `x`, a number in `n`.
FieldValue plan_field_value(const PrepaymentPlan& plan, PlanFieldId field);

// The field's rule: stores the converted value when it is one the plan takes
// for `ws` (see plan_fits_worksheet) and returns true; otherwise the plan
// stays as it was. -0 is stored as 0.
[[nodiscard]] bool apply_plan_value(PrepaymentPlan& plan, const LoanWorksheet& ws,
                                    PlanFieldId field, const FieldValue& value);

// The values of a prepayment plan as fields: each one's label, form and
// rule, shared by the plan screen's editor, the file's plan block and its
// reader, so that a value is taken on the same terms wherever it comes from.
#pragma once

#include <cstdint>
#include <string_view>

#include "calc/field_rules.h"
#include "calc/prepayment_plan.h"
#include "model/worksheet.h"

using PlanFieldId = std::int16_t;

// The arithmetic of the rows, the monthly extra and its start, the yearly
// extra and its month, then each one-time extra's amount and payment number;
// then the payment rule and each rate change's payment number and rate.
constexpr PlanFieldId PLAN_FIELD_ARITHMETIC = 0;
constexpr PlanFieldId PLAN_FIELD_MONTHLY = 1;
constexpr PlanFieldId PLAN_FIELD_START = 2;
constexpr PlanFieldId PLAN_FIELD_YEARLY = 3;
constexpr PlanFieldId PLAN_FIELD_MONTH = 4;
constexpr PlanFieldId PLAN_FIELD_FIRST_ONCE = 5;  // amount; its payment number follows
constexpr PlanFieldId PLAN_FIELD_RULE = PLAN_FIELD_FIRST_ONCE + 2 * PLAN_ONE_TIME_CAPACITY;
constexpr PlanFieldId PLAN_FIELD_FIRST_CHANGE = PLAN_FIELD_RULE + 1;  // payment; its rate follows
constexpr int PLAN_FIELD_COUNT = PLAN_FIELD_FIRST_CHANGE + 2 * PLAN_RATE_CHANGE_CAPACITY;

enum PlanValueKind : std::uint8_t {
    PLAN_VALUE_AMOUNT,          // money: 0 or more, within the money column
    PLAN_VALUE_PAYMENT,         // a payment number: typed, from the first unpaid to the term's last
    PLAN_VALUE_MONTH,           // a calendar month, 1 to 12
    PLAN_VALUE_RULE,            // PAYMENT_REAMORTIZED or PAYMENT_KEPT
    PLAN_VALUE_CHANGE_PAYMENT,  // 0 for no change; typed, 2 to the term's last payment
    PLAN_VALUE_RATE,            // an annual rate: 0 or more, within the rate column
    PLAN_VALUE_CHOICE,          // the arithmetic: 0 the worksheet's, 1 whole cents
};

constexpr bool is_rate_change_field(PlanFieldId field) {
    return field >= PLAN_FIELD_FIRST_CHANGE && field < PLAN_FIELD_COUNT;
}

// The rate change a field of one belongs to, from 0.
constexpr int rate_change_of(PlanFieldId field) { return (field - PLAN_FIELD_FIRST_CHANGE) / 2; }

constexpr PlanValueKind plan_field_kind(PlanFieldId field) {
    if (field == PLAN_FIELD_ARITHMETIC) return PLAN_VALUE_CHOICE;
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

// SCAN_FLOAT for the amounts and rates, SCAN_INTEGER for the others (the
// arithmetic is held as a number too).
ScanForm plan_field_form(PlanFieldId field);

// Why a plan value was not taken.
enum PlanValueRefusal : std::int8_t {
    PLAN_VALUE_TAKEN,
    PLAN_LINE_TOO_LONG,      // typed: over 11 characters, grouping commas not counted
    PLAN_NOT_A_NUMBER,       // the text is not one number as a whole
    PLAN_NOT_WHOLE,          // a payment number or month with a fraction
    PLAN_BEYOND_16_BITS,     // a whole number outside -32768 to 32767
    PLAN_GROUPING,           // commas that do not group the digits in threes
    PLAN_AMOUNT_NEGATIVE,    // an amount below 0
    PLAN_AMOUNT_TOO_WIDE,    // an amount wider than the money column
    PLAN_PAYMENT_MADE,       // typed: among the payments already made
    PLAN_PAYMENT_BEYOND,     // typed: after the term's last payment
    PLAN_PAYMENT_NOT_HELD,   // from a file: below 1 or beyond PLAN_PAYMENT_LIMIT
    PLAN_MONTH_NOT_A_MONTH,  // a month outside 1 to 12
    PLAN_RULE_NOT_A_CHOICE,  // a payment rule other than 1 or 2
    PLAN_CHANGE_TOO_EARLY,   // a rate change's payment number 1 or below 0
    PLAN_CHANGE_BEYOND,      // typed: a rate change after the term's last payment
    PLAN_RATE_NEGATIVE,      // a rate below 0
    PLAN_RATE_TOO_WIDE,      // a rate wider than the rate column
    PLAN_NOT_A_CHOICE,       // the arithmetic: neither w(orksheet) nor c(ents)
};

// The text of a plan value as the command line reads one, the whole text
// being the number: an amount or a rate as the editor reads money, digit
// grouping included ("1,500.50"); a payment number, month or rule a whole
// number. Nothing may stand before or after it, so "12abc" and "1.5" for a
// payment are no value. The arithmetic is "u" or "unrounded" (0; also "w"
// or "worksheet"), "c" or "cents" (1), in either case. PLAN_VALUE_TAKEN, with `value` set, or why
// not.
PlanValueRefusal convert_plan_text(std::string_view text, PlanValueKind kind, FieldValue& value);

// Where a value comes from: typed on the plan screen or the command line, or
// read from a file, which may hold a payment number the term has left behind.
enum PlanValueSource : std::int8_t { PLAN_TYPED, PLAN_SAVED };

// The value as stored: an amount or a rate in `x`, a number in `n`.
FieldValue plan_field_value(const PrepaymentPlan& plan, PlanFieldId field);

// True when the value of `field` is part of the plan: not the rate of a
// change that is not set, nor the rule of a plan without a rate change.
bool plan_field_counts(const PrepaymentPlan& plan, PlanFieldId field);

// The field's rule: stores the converted value when it is one the plan takes
// for `ws` from `source` and returns PLAN_VALUE_TAKEN; otherwise the plan
// stays as it was. An amount is 0 or more within the money column (-0 is
// stored as 0), a month 1 to 12; a payment number typed runs from the first
// payment not yet made to the term's last, one read from a file 1 to
// PLAN_PAYMENT_LIMIT.
[[nodiscard]] PlanValueRefusal apply_plan_value(PrepaymentPlan& plan, const LoanWorksheet& ws,
                                                PlanFieldId field, const FieldValue& value,
                                                PlanValueSource source = PLAN_TYPED);

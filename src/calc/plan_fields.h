// The values of a prepayment plan as fields: each one's label, form and
// rule, shared by the plan screen's editor, the file's plan block and its
// reader, so that a value is taken on the same terms wherever it comes from.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "calc/field_rules.h"
#include "calc/prepayment_plan.h"
#include "model/worksheet.h"

using PlanFieldId = std::int16_t;

enum PlanValueKind : std::uint8_t {
    PLAN_VALUE_AMOUNT,          // money: 0 or more, within the money column
    PLAN_VALUE_PAYMENT,         // a payment number: typed, from the first unpaid to the term's last
    PLAN_VALUE_MONTH,           // a calendar month, 1 to 12
    PLAN_VALUE_RULE,            // PAYMENT_REAMORTIZED or PAYMENT_KEPT
    PLAN_VALUE_CHANGE_PAYMENT,  // 0 for no change; typed, 2 to the term's last payment
    PLAN_VALUE_RATE,            // an annual rate: 0 or more, within the rate column
    PLAN_VALUE_CHOICE,          // the arithmetic: 0 the worksheet's, 1 whole cents
};

// The plan's values come in groups, each of one or more slots (the one-time
// extras, the rate changes) of one or two parts (an amount and its payment
// number, a change's payment number and its rate). The fields are numbered
// group by group, slot by slot, part by part, by plan_field_id alone.
enum PlanGroup : std::uint8_t {
    PLAN_GROUP_ARITHMETIC,
    PLAN_GROUP_MONTHLY,  // the monthly extra and its start
    PLAN_GROUP_YEARLY,   // the yearly extra and its month
    PLAN_GROUP_ONCE,     // each one-time extra's amount and payment number
    PLAN_GROUP_RULE,     // the payment rule at a rate change
    PLAN_GROUP_CHANGE,   // each rate change's payment number and rate
    PLAN_GROUP_COUNT
};

constexpr int PLAN_PART_CAPACITY = 2;

// What the fields of a group hold and how each is asked for: `prompt` is
// printf's, taking the slot's number from 1 where `numbered`, then the value
// ("%.2f" for an amount or rate, "%d" for a number, "%c" for the
// arithmetic's letter).
struct PlanPart {
    PlanValueKind kind;
    const char* prompt;
};

struct PlanGroupEntry {
    PlanGroup group;
    std::int8_t slots;
    std::int8_t parts;
    bool numbered;
    PlanPart part[PLAN_PART_CAPACITY];
};

inline constexpr PlanGroupEntry PLAN_GROUPS[] = {
    {PLAN_GROUP_ARITHMETIC,
     1,
     1,
     false,
     {{PLAN_VALUE_CHOICE, "Enter u for unrounded or c for whole cents, to the cent (%c) : "}, {}}},
    {PLAN_GROUP_MONTHLY,
     1,
     2,
     false,
     {{PLAN_VALUE_AMOUNT, "Enter extra paid with every payment (%.2f) : "},
      {PLAN_VALUE_PAYMENT, "Enter first payment with the monthly and yearly extras (%d) : "}}},
    {PLAN_GROUP_YEARLY,
     1,
     2,
     false,
     {{PLAN_VALUE_AMOUNT, "Enter extra paid once a year (%.2f) : "},
      {PLAN_VALUE_MONTH, "Enter month of the yearly extra, 1 to 12 (%d) : "}}},
    {PLAN_GROUP_ONCE,
     PLAN_ONE_TIME_CAPACITY,
     2,
     true,
     {{PLAN_VALUE_AMOUNT, "Enter one-time extra %d (%.2f) : "},
      {PLAN_VALUE_PAYMENT, "Enter payment number of one-time extra %d (%d) : "}}},
    {PLAN_GROUP_RULE,
     1,
     1,
     false,
     {{PLAN_VALUE_RULE, "Enter 1 to re-amortize at a rate change, 2 to keep the payment (%d) : "},
      {}}},
    {PLAN_GROUP_CHANGE,
     PLAN_RATE_CHANGE_CAPACITY,
     2,
     true,
     {{PLAN_VALUE_CHANGE_PAYMENT, "Enter payment number of rate change %d, 0 for none (%d) : "},
      {PLAN_VALUE_RATE, "Enter annual rate (%%) of rate change %d (%.2f) : "}}},
};
static_assert(std::size(PLAN_GROUPS) == PLAN_GROUP_COUNT);

// The one generator of field numbers: the field of `part` of `slot` of `group`.
constexpr PlanFieldId plan_field_id(PlanGroup group, int slot = 0, int part = 0) {
    int id = 0;
    for (const PlanGroupEntry& entry : PLAN_GROUPS) {
        if (entry.group == group) break;
        id += entry.slots * entry.parts;
    }
    if (group == PLAN_GROUP_COUNT) return static_cast<PlanFieldId>(id);
    return static_cast<PlanFieldId>(id + slot * PLAN_GROUPS[group].parts + part);
}

constexpr int PLAN_FIELD_COUNT = plan_field_id(PLAN_GROUP_COUNT);

// The fields other code names.
constexpr PlanFieldId PLAN_FIELD_ARITHMETIC = plan_field_id(PLAN_GROUP_ARITHMETIC);
constexpr PlanFieldId PLAN_FIELD_MONTHLY = plan_field_id(PLAN_GROUP_MONTHLY, 0, 0);
constexpr PlanFieldId PLAN_FIELD_START = plan_field_id(PLAN_GROUP_MONTHLY, 0, 1);
constexpr PlanFieldId PLAN_FIELD_YEARLY = plan_field_id(PLAN_GROUP_YEARLY, 0, 0);
constexpr PlanFieldId PLAN_FIELD_MONTH = plan_field_id(PLAN_GROUP_YEARLY, 0, 1);
constexpr PlanFieldId PLAN_FIELD_RULE = plan_field_id(PLAN_GROUP_RULE);

// The parts of a rate change.
constexpr int CHANGE_PAYMENT_PART = 0;
constexpr int CHANGE_RATE_PART = 1;

// One field: where it stands among the groups, what it holds, its prompt.
struct PlanField {
    PlanFieldId id;
    PlanGroup group;
    std::int8_t slot;
    std::int8_t part;
    PlanValueKind kind;
    bool numbered;  // the prompt and lead take the slot's number
    const char* prompt;
};

constexpr std::array<PlanField, PLAN_FIELD_COUNT> plan_fields() {
    std::array<PlanField, PLAN_FIELD_COUNT> fields{};
    for (const PlanGroupEntry& entry : PLAN_GROUPS) {
        for (int slot = 0; slot < entry.slots; ++slot) {
            for (int part = 0; part < entry.parts; ++part) {
                const PlanFieldId id = plan_field_id(entry.group, slot, part);
                fields[static_cast<std::size_t>(id)] = {id,
                                                        entry.group,
                                                        static_cast<std::int8_t>(slot),
                                                        static_cast<std::int8_t>(part),
                                                        entry.part[part].kind,
                                                        entry.numbered,
                                                        entry.part[part].prompt};
            }
        }
    }
    return fields;
}

inline constexpr std::array<PlanField, PLAN_FIELD_COUNT> PLAN_FIELDS = plan_fields();

constexpr bool is_plan_field(PlanFieldId field) { return field >= 0 && field < PLAN_FIELD_COUNT; }

constexpr const PlanField& plan_field(PlanFieldId field) {
    return PLAN_FIELDS[static_cast<std::size_t>(field)];
}

constexpr bool is_rate_change_field(PlanFieldId field) {
    return is_plan_field(field) && plan_field(field).group == PLAN_GROUP_CHANGE;
}

// The rate change a field of one belongs to, from 0.
constexpr int rate_change_of(PlanFieldId field) { return plan_field(field).slot; }

// The same part of the field's group in another slot: where a rate change's
// value stands once the changes are in payment order.
constexpr PlanFieldId plan_field_in_slot(PlanFieldId field, int slot) {
    return plan_field_id(plan_field(field).group, slot, plan_field(field).part);
}

constexpr PlanValueKind plan_field_kind(PlanFieldId field) { return plan_field(field).kind; }

// The whole numbers a value of `kind` may be whatever the loan: a month 1 to
// 12, a payment number from 1, a rate change's from 2 (0, no change, aside).
// Typed values are held to the loan's payments besides.
struct WholeRange {
    std::int16_t low;
    std::int16_t high;
};
constexpr WholeRange plan_whole_range(PlanValueKind kind) {
    switch (kind) {
        case PLAN_VALUE_MONTH:
            return {1, 12};
        case PLAN_VALUE_CHANGE_PAYMENT:
            return {2, INT16_MAX};
        default:
            return {1, INT16_MAX};
    }
}

// True for the fields that hold a float: the amounts and the rates.
constexpr bool plan_field_is_float(PlanFieldId field) {
    return plan_field_kind(field) == PLAN_VALUE_AMOUNT || plan_field_kind(field) == PLAN_VALUE_RATE;
}

// SCAN_FLOAT for the amounts and rates, SCAN_INTEGER for the others (the
// arithmetic is held as a number too).
ScanForm plan_field_form(PlanFieldId field);

// The text of a plan value as the command line reads one, the whole text
// being the number: an amount or a rate as the editor reads money, digit
// grouping included ("1,500.50"); a payment number, month or rule a whole
// number. Nothing may stand before or after it, so "12abc" and "1.5" for a
// payment are no value. The arithmetic is "u" or "unrounded" (0; also "w"
// or "worksheet"), "c" or "cents" (1), in either case. REFUSAL_NONE, with
// `value` set, or why not.
Refusal convert_plan_text(std::string_view text, PlanValueKind kind, FieldValue& value);

// Where a value comes from: typed on the plan screen or the command line, or
// read from a file, which may hold a payment number the term has left behind.
enum PlanValueSource : std::int8_t { PLAN_TYPED, PLAN_SAVED };

// The value as stored: an amount or a rate in `x`, a number in `n`.
FieldValue plan_field_value(const PrepaymentPlan& plan, PlanFieldId field);

// True when the value of `field` is part of the plan: not the rate of a
// change that is not set, nor the rule of a plan without a rate change.
bool plan_field_counts(const PrepaymentPlan& plan, PlanFieldId field);

// The field's rule: stores the converted value when it is one the plan takes
// for `ws` from `source` and returns REFUSAL_NONE; otherwise the plan
// stays as it was. An amount is 0 or more within the money column (-0 is
// stored as 0), a month 1 to 12; a payment number typed runs from the first
// payment not yet made to the term's last, one read from a file 1 to
// PLAN_PAYMENT_LIMIT.
[[nodiscard]] Refusal apply_plan_value(PrepaymentPlan& plan, const LoanWorksheet& ws,
                                       PlanFieldId field, const FieldValue& value,
                                       PlanValueSource source = PLAN_TYPED);

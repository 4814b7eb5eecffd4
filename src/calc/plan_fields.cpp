/*
 * Turns text into plan values, checks them and stores or reads them back one field at a time.
 * convert_plan_text knows only the kind of value and judges the form of the text; apply_plan_value
 * then holds the converted FieldValue against the plan's and the loan's limits before anything is
 * written. Both the store and plan_field_value find the member through amount_of and number_of,
 * which go by the field's group and slot. The arithmetic is handled apart from those two.
 */
#include "calc/plan_fields.h"

#include <cmath>
#include <cstring>

#include "model/number_scan.h"

namespace {

// The member a field stands for: an amount or a rate, or a number.
float* amount_of(PrepaymentPlan& plan, PlanFieldId field) {
    // plan_field indexes its table without a range check, so the field must already be known to be
    // a plan field.
    const PlanField& at = plan_field(field);
    switch (at.group) {
        case PLAN_GROUP_MONTHLY:
            return &plan.monthly_extra;
        case PLAN_GROUP_YEARLY:
            return &plan.yearly_extra;
        case PLAN_GROUP_ONCE:
            return &plan.one_time[at.slot].amount;
        // Besides the rate changes this also catches the arithmetic and rule groups, so callers
        // come here only for a field whose kind is an amount or a rate.
        default:
            return &plan.rate_changes[at.slot].annual_rate;
    }
}

// The arithmetic has no case here and would land on a rate change's payment number; callers deal
// with PLAN_VALUE_CHOICE before they get this far.
std::int16_t* number_of(PrepaymentPlan& plan, PlanFieldId field) {
    const PlanField& at = plan_field(field);
    switch (at.group) {
        case PLAN_GROUP_MONTHLY:
            return &plan.start_payment;
        case PLAN_GROUP_YEARLY:
            return &plan.yearly_month;
        case PLAN_GROUP_ONCE:
            return &plan.one_time[at.slot].payment;
        case PLAN_GROUP_RULE:
            return &plan.payment_rule;
        default:
            return &plan.rate_changes[at.slot].payment;
    }
}

// The words the arithmetic is given by.
struct ChoiceWord {
    const char* text;
    std::int16_t value;
};
// Each text must be in lower case, because same_letters folds the typed text only and compares it
// with these as they stand.
constexpr ChoiceWord CHOICE_WORDS[] = {
    {"u", PLAN_WORKSHEET_ARITHMETIC},
    {"unrounded", PLAN_WORKSHEET_ARITHMETIC},
    // The words it was given by before, still taken.
    {"w", PLAN_WORKSHEET_ARITHMETIC},
    {"worksheet", PLAN_WORKSHEET_ARITHMETIC},
    {"c", PLAN_WHOLE_CENTS},
    {"cents", PLAN_WHOLE_CENTS},
};

// `text` is `word`, whatever the case of its letters.
bool same_letters(std::string_view text, const char* word) {
    std::size_t at = 0;
    for (; at < text.size() && word[at] != '\0'; ++at) {
        // 32 is the distance from an ASCII capital to its small letter: 'C' is 67 and 'c' is 99.
        const char ch =
            text[at] >= 'A' && text[at] <= 'Z' ? static_cast<char>(text[at] + 32) : text[at];
        if (ch != word[at]) return false;
    }
    // Both must end together: "cent" stops with an 's' left in the word, "centsx" with an 'x' left
    // in the text, and neither matches. Empty text matches no word.
    return at == text.size() && word[at] == '\0';
}

// Longest text a plan value is read from: the money column's ten characters
// with room for grouping commas and a few more, so that a longer one is
// refused as a whole and not read in part.
constexpr std::size_t PLAN_TEXT_CAPACITY = 40;

}  // namespace

ScanForm plan_field_form(PlanFieldId field) {
    return plan_field_is_float(field) ? SCAN_FLOAT : SCAN_INTEGER;
}

Refusal convert_plan_text(std::string_view text, PlanValueKind kind, FieldValue& value) {
    if (kind == PLAN_VALUE_CHOICE) {
        for (const ChoiceWord& word : CHOICE_WORDS) {
            if (same_letters(text, word.text)) {
                value.n = word.value;
                return REFUSAL_NONE;
            }
        }
        return REFUSAL_NOT_AN_ARITHMETIC;
    }
    // The empty test comes first because front() may not be called on an empty view.
    if (text.empty() || is_scan_space(text.front())) return REFUSAL_NOT_A_NUMBER;
    char plain[PLAN_TEXT_CAPACITY];
    const std::ptrdiff_t length = drop_digit_grouping(text, plain, sizeof plain);
    if (length < 0) {
        // Grouping is blamed only when the text was short enough for the buffer and holds a comma;
        // a text of 40 characters or more is no number, commas or not.
        return text.size() < sizeof plain && std::memchr(text.data(), ',', text.size()) != nullptr
                   ? REFUSAL_GROUPING
                   : REFUSAL_NOT_A_NUMBER;
    }
    // A scan must stop exactly here for the text to be taken. "1,500.50" becomes "1500.50", so the
    // end is plain + 7; "12abc" leaves the scan short of it.
    const char* end = plain + length;
    const char* at = plain;
    float amount = 0;
    if (kind == PLAN_VALUE_AMOUNT || kind == PLAN_VALUE_RATE) {
        if (!scan_float(at, amount) || at != end) return REFUSAL_NOT_A_NUMBER;
        value.x = amount;
        return REFUSAL_NONE;
    }
    std::int16_t whole = 0;
    if (scan_int16(at, whole) && at == end) {
        value.n = whole;
        return REFUSAL_NONE;
    }
    // A number all the same: a whole one too large for 16 bits, or one in
    // any other form ("1.5", "13.7").
    at = plain;
    // The integer scan has failed by now, so this one only picks the reason for the refusal and
    // sets no value: "40000" is beyond 16 bits, "1.5" is not whole, "12abc" is no number.
    if (!scan_float(at, amount) || at != end) return REFUSAL_NOT_A_NUMBER;
    // An infinite amount equals its own trunc, so without the isfinite test it would pass for a
    // whole number.
    const bool whole_number = std::isfinite(amount) && amount == std::trunc(amount);
    return whole_number && (amount > INT16_MAX || amount < INT16_MIN) ? REFUSAL_BEYOND_16_BITS
                                                                      : REFUSAL_NOT_WHOLE;
}

// Works on a copy because amount_of and number_of need a plan they may change. Only the member of
// the result that fits the field's kind is set: x for a float field, n for the others.
FieldValue plan_field_value(const PrepaymentPlan& plan, PlanFieldId field) {
    FieldValue value;
    PrepaymentPlan held = plan;
    if (plan_field_is_float(field)) {
        value.x = *amount_of(held, field);
    } else if (plan_field_kind(field) == PLAN_VALUE_CHOICE) {
        value.n = plan.arithmetic;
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
    // A rate change's payment number counts even at 0, since that 0 is what says there is no
    // change.
    return true;
}

Refusal apply_plan_value(PrepaymentPlan& plan, const LoanWorksheet& ws, PlanFieldId field,
                         const FieldValue& value, PlanValueSource source) {
    // Must stay ahead of the switch, whose plan_field_kind looks the field up unchecked.
    if (!is_plan_field(field)) return REFUSAL_NOT_A_NUMBER;
    // Every refusal returns before anything is written. Amounts, rates and the arithmetic store
    // their value and return inside their case; the other kinds break out to the shared store
    // through number_of at the end.
    switch (plan_field_kind(field)) {
        case PLAN_VALUE_AMOUNT:
            // -0 is not below 0, so it gets past this test and is turned into plain 0 when stored.
            if (value.x < 0) return REFUSAL_EXTRA_NEGATIVE;
            if (!plan_amount_fits(value.x)) return REFUSAL_EXTRA_TOO_WIDE;
            *amount_of(plan, field) = value.x == 0 ? 0.0f : value.x;
            return REFUSAL_NONE;
        case PLAN_VALUE_PAYMENT:
            if (source == PLAN_SAVED) {
                // 16 bits hold nothing above PLAN_PAYMENT_LIMIT.
                if (value.n < 1) return REFUSAL_PLAN_PAYMENT_NOT_HELD;
            } else if (check_plan_payment(ws, value.n) == PAYMENT_ALREADY_MADE) {
                return REFUSAL_PLAN_PAYMENT_MADE;
            } else if (check_plan_payment(ws, value.n) == PAYMENT_BEYOND_TERM) {
                return REFUSAL_PLAN_PAYMENT_BEYOND;
            }
            break;
        case PLAN_VALUE_MONTH:
            if (value.n < plan_whole_range(PLAN_VALUE_MONTH).low ||
                value.n > plan_whole_range(PLAN_VALUE_MONTH).high) {
                return REFUSAL_NOT_A_MONTH;
            }
            break;
        case PLAN_VALUE_RULE:
            if (value.n != PAYMENT_REAMORTIZED && value.n != PAYMENT_KEPT) {
                return REFUSAL_NOT_A_RULE;
            }
            break;
        case PLAN_VALUE_CHANGE_PAYMENT:
            // 0 is no change; a file may hold one the term has left behind.
            if (value.n == 0) break;
            // 0 has already left the switch, so what is refused here is 1 or a negative number:
            // the range starts at 2.
            if (value.n < plan_whole_range(PLAN_VALUE_CHANGE_PAYMENT).low) {
                return REFUSAL_CHANGE_TOO_EARLY;
            }
            if (source == PLAN_TYPED && plan_payment_beyond_term(ws, value.n)) {
                return REFUSAL_CHANGE_BEYOND;
            }
            break;
        case PLAN_VALUE_RATE:
            if (value.x < 0) return REFUSAL_CHANGE_RATE_NEGATIVE;
            if (!plan_rate_fits(value.x)) return REFUSAL_CHANGE_RATE_TOO_WIDE;
            *amount_of(plan, field) = value.x == 0 ? 0.0f : value.x;
            return REFUSAL_NONE;
        case PLAN_VALUE_CHOICE:
            // Tested before the cast, so that the plan's arithmetic holds one of these two values
            // only.
            if (value.n != PLAN_WORKSHEET_ARITHMETIC && value.n != PLAN_WHOLE_CENTS) {
                return REFUSAL_NOT_AN_ARITHMETIC;
            }
            plan.arithmetic = static_cast<PlanArithmetic>(value.n);
            return REFUSAL_NONE;
    }
    *number_of(plan, field) = value.n;
    return REFUSAL_NONE;
}

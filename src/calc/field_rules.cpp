#include "calc/field_rules.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "calc/loan_math.h"
#include "model/number_format.h"

namespace {

constexpr bool members_fit_their_forms() {
    for (const FieldMember& field : FIELD_MEMBERS) {
        if ((field.real != nullptr) != (field.form == SCAN_FLOAT)) return false;
        bool whole = field.form == SCAN_INTEGER || field.form == SCAN_DATE;
        if ((field.whole != nullptr) != whole) return false;
    }
    return true;
}
static_assert(members_fit_their_forms(), "a field's member does not fit its form");

// The price an adjustment makes: the entry plus another member, rounded to
// single precision where it is stored. It is made only where the price field
// would take it, finite and above 0: a negative down payment typed before any
// price would otherwise leave a negative price, on screen and in the file.
void adjust_price(LoanWorksheet& ws, float x, float other) {
    float sum = static_cast<float>(static_cast<long double>(x) + other);
    if (std::isfinite(sum) && sum > 0) ws.purchase_price = sum;
}

// A file holds two decimals: a value that prints as `member` does was taken
// to be that member when it was written. A balloon at the end of a term of
// 5/12 years is written 0.42, above the term; one of 2815 months is written
// 234.58, below it, and would then fall due before the end.
float as_written_member(float x, float member) {
    char written[64];
    char shown[64];
    format_text(written, sizeof written, "%.2f", static_cast<double>(x));
    format_text(shown, sizeof shown, "%.2f", static_cast<double>(member));
    return std::strcmp(written, shown) == 0 ? member : x;
}

// A typed date needs a month and a year above 0, and must be a MonthIndex:
// y * 12 + m is formed where it cannot wrap.
Refusal typed_month_index(const FieldValue& value, MonthIndex& index) {
    if (!(value.month > 0)) return REFUSAL_MONTH_NOT_POSITIVE;
    if (!(value.year > 0)) return REFUSAL_YEAR_NOT_POSITIVE;
    int months = value.year * 12 + value.month;
    if (months > INT16_MAX) return REFUSAL_DATE_BEYOND;
    index = static_cast<MonthIndex>(months);
    return REFUSAL_NONE;
}

// The first check of `checks` that fails, in order: each check with the
// refusal it gives.
struct Check {
    bool passes;
    Refusal refusal;
};

template <std::size_t N>
Refusal first_failing(const Check (&checks)[N]) {
    for (const Check& check : checks) {
        if (!check.passes) return check.refusal;
    }
    return REFUSAL_NONE;
}

// The field's adjustment and its checks in order, on `ws`. The adjustments
// of the down payment and the amount financed are made before the checks and
// stay when a check then fails. A date's `index` has passed its own checks.
Refusal passes_field_rule(LoanWorksheet& ws, FieldId field, const FieldValue& value,
                          MonthIndex index) {
    const float x = value.x;
    const std::int16_t n = value.n;
    switch (field) {
        case FIELD_FIRST_PAYMENT:
            return REFUSAL_NONE;
        case FIELD_PURCHASE_PRICE:
            return first_failing({{x > 0, REFUSAL_PRICE_NOT_POSITIVE}});
        case FIELD_DOWN_PAYMENT:
            if (!(ws.purchase_price > 0)) adjust_price(ws, x, ws.amount_financed);
            return first_failing({{x >= 0, REFUSAL_DOWN_NEGATIVE},
                                  {x <= ws.purchase_price, REFUSAL_DOWN_ABOVE_PRICE}});
        case FIELD_TERM_MONTHS:
            return first_failing({{n > 0, REFUSAL_TERM_NOT_POSITIVE}});
        case FIELD_ANNUAL_RATE:
            return first_failing({{x >= 0, REFUSAL_RATE_NEGATIVE}});
        case FIELD_BALLOON_YEARS:
            return first_failing({{x <= ws.term_years, REFUSAL_BALLOON_AFTER_TERM}});
        case FIELD_PAYMENTS_PAID:
            return first_failing(
                {{n >= 0, REFUSAL_PAID_NEGATIVE}, {n <= ws.term_months, REFUSAL_PAID_BEYOND_TERM}});
        case FIELD_REMAINING_PAYMENT:
            // The typed payment against the unrounded interest: an entry equal
            // to the interest in single precision may still lie above it.
            return first_failing({{x > month_interest(ws.remaining_balance, ws.annual_rate),
                                   REFUSAL_REMAINING_NOT_ABOVE_INTEREST},
                                  {x <= ws.remaining_balance, REFUSAL_REMAINING_ABOVE_BALANCE}});
        case FIELD_INTEREST_YEAR:
            return first_failing(
                {{n >= decode_month_index(ws.first_payment).year, REFUSAL_INTEREST_YEAR_BEFORE},
                 {n <= decode_month_index(ws.last_payment).year, REFUSAL_INTEREST_YEAR_AFTER}});
        case FIELD_LAST_PAYMENT:
            return first_failing({{index >= ws.first_payment, REFUSAL_LAST_BEFORE_FIRST}});
        case FIELD_AMOUNT_FINANCED:
            if (!(ws.purchase_price > x)) adjust_price(ws, x, ws.down_payment);
            return first_failing({{x >= 0, REFUSAL_FINANCED_NEGATIVE},
                                  {x <= ws.purchase_price, REFUSAL_FINANCED_ABOVE_PRICE}});
        case FIELD_PERCENT_DOWN:
            return first_failing({{ws.purchase_price > 0, REFUSAL_PERCENT_WITHOUT_PRICE},
                                  {x >= 0, REFUSAL_PERCENT_NEGATIVE},
                                  {x <= PERCENT_SCALE, REFUSAL_PERCENT_ABOVE_100}});
        case FIELD_TERM_YEARS:
            // Single-precision 0.08 lies below the double 0.08 and so fails.
            return first_failing({{x > MIN_TERM_YEARS, REFUSAL_TERM_YEARS_TOO_SHORT}});
        case FIELD_MONTHLY_PAYMENT:
            // The bound is the interest on the remaining balance, even though
            // the payment is for the whole amount financed.
            return first_failing({{x > month_interest(ws.remaining_balance, ws.annual_rate),
                                   REFUSAL_PAYMENT_NOT_ABOVE_INTEREST},
                                  {x <= ws.amount_financed, REFUSAL_PAYMENT_ABOVE_FINANCED}});
        default:
            return REFUSAL_NOT_A_NUMBER;  // no field of numbers takes it
    }
}

// The field's rule, then the store into its member, all on `ws`.
Refusal apply_typed_rule(LoanWorksheet& ws, FieldId field, const FieldValue& value) {
    const FieldMember& form = FIELD_MEMBERS[field];
    MonthIndex index = 0;
    if (form.form == SCAN_DATE) {
        Refusal date = typed_month_index(value, index);
        if (date != REFUSAL_NONE) return date;
    }
    Refusal refusal = passes_field_rule(ws, field, value, index);
    if (refusal != REFUSAL_NONE) return refusal;
    switch (form.form) {
        case SCAN_DATE:
            ws.*form.whole = index;
            break;
        case SCAN_FLOAT:
            ws.*form.real = value.x;
            break;
        case SCAN_INTEGER:
            ws.*form.whole = value.n;
            break;
        case SCAN_LINE:
            return REFUSAL_NOT_A_NUMBER;
    }
    return REFUSAL_NONE;
}

}  // namespace

Refusal take_field_value(LoanWorksheet& ws, FieldId field, const FieldValue& value,
                         ValueSource source) {
    FieldValue read = value;
    // −0 is 0: typed or read, it is stored and shown as 0.00.
    if (read.x == 0) read.x = 0.0F;
    if (source == VALUE_TYPED) return apply_typed_rule(ws, field, read);
    switch (field) {
        case FIELD_PURCHASE_PRICE:
            // No price yet: the file says so with 0.00, which the prompt would refuse.
            if (read.x == 0) {
                ws.purchase_price = 0;
                return REFUSAL_NONE;
            }
            break;
        case FIELD_REMAINING_PAYMENT:
            // None, or one the recalculation cleared, is 0.00. The remaining
            // balance may have fallen below the payment since it was typed
            // (more payments made, a larger down payment), and the worksheet
            // keeps it so: only the month's interest bounds it here.
            if (read.x != 0 && !(read.x > month_interest(ws.remaining_balance, ws.annual_rate))) {
                return REFUSAL_REMAINING_NOT_ABOVE_INTEREST;
            }
            ws.remaining_payment = read.x;
            return REFUSAL_NONE;
        case FIELD_BALLOON_YEARS:
            // A saved value is the balloon itself, not two decimals of it.
            if (source == VALUE_FROM_FILE) read.x = as_written_member(read.x, ws.term_years);
            break;
        default:
            break;
    }
    return apply_typed_rule(ws, field, read);
}

bool apply_field_rule(LoanWorksheet& ws, FieldId field, const FieldValue& value,
                      ValueSource source) {
    return take_field_value(ws, field, value, source) == REFUSAL_NONE;
}

bool saved_member_follows(const LoanWorksheet& ws, FieldId field, float x) {
    switch (field) {
        case FIELD_TERM_YEARS: {
            if (!(x > MIN_TERM_YEARS)) return false;
            const long double months = static_cast<long double>(x) * MONTHS_PER_YEAR;
            return months < INT16_MAX + 1 && static_cast<int>(months) == ws.term_months;
        }
        case FIELD_AMOUNT_FINANCED:
            return x >= 0 && x <= ws.purchase_price &&
                   static_cast<float>(static_cast<long double>(ws.purchase_price) - x) ==
                       ws.down_payment;
        case FIELD_PERCENT_DOWN:
            return ws.purchase_price > 0 && x >= 0 && x <= PERCENT_SCALE &&
                   static_cast<float>((static_cast<long double>(x) / PERCENT_SCALE) *
                                      ws.purchase_price) == ws.down_payment;
        default:
            return false;
    }
}

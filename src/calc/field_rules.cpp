#include "calc/field_rules.h"

#include <cmath>
#include <cstdint>
#include <cstring>

#include "calc/loan_math.h"
#include "model/number_format.h"

namespace {

constexpr bool members_fit_their_forms() {
    for (const WorksheetField& field : WORKSHEET_FIELDS) {
        if ((field.real != nullptr) != (field.form == SCAN_FLOAT)) return false;
        bool whole = field.form == SCAN_INTEGER || field.form == SCAN_DATE;
        if ((field.whole != nullptr) != whole) return false;
    }
    return true;
}
static_assert(members_fit_their_forms(), "a field's member does not fit its form");

constexpr bool fields_in_order() {
    for (FieldId field = 0; field < FIELD_COUNT; ++field) {
        if (WORKSHEET_FIELDS[field].id != field) return false;
    }
    return true;
}
static_assert(fields_in_order(), "a field's entry is not at its FieldId");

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

// The bound of a check on `ws`, exactly: every bound is a float, a 16-bit
// count, a double or the unrounded interest, each held exactly in a long
// double, so that comparing there gives what comparing in its own type does.
long double bound_value(const LoanWorksheet& ws, CheckBound bound) {
    switch (bound) {
        case BOUND_ZERO:
            return 0;
        case BOUND_PRICE:
            return ws.purchase_price;
        case BOUND_TERM_YEARS:
            return ws.term_years;
        case BOUND_TERM_MONTHS:
            return ws.term_months;
        case BOUND_MONTH_INTEREST:
            return month_interest(ws.remaining_balance, ws.annual_rate);
        case BOUND_REMAINING_BALANCE:
            return ws.remaining_balance;
        case BOUND_FIRST_YEAR:
            return decode_month_index(ws.first_payment).year;
        case BOUND_LAST_YEAR:
            return decode_month_index(ws.last_payment).year;
        case BOUND_FIRST_PAYMENT:
            return ws.first_payment;
        case BOUND_FINANCED:
            return ws.amount_financed;
        case BOUND_PERCENT_SCALE:
            return PERCENT_SCALE;
        case BOUND_MIN_TERM_YEARS:
            return MIN_TERM_YEARS;
    }
    return 0;
}

bool passes_check(const LoanWorksheet& ws, const FieldCheck& check, long double value) {
    const long double bound = bound_value(ws, check.bound);
    switch (check.comparison) {
        case CHECK_NONE:
            return true;
        case CHECK_ABOVE:
            return value > bound;
        case CHECK_AT_LEAST:
            return value >= bound;
        case CHECK_AT_MOST:
            return value <= bound;
        case CHECK_PRICE_SET:
            return ws.purchase_price > 0;
    }
    return true;
}

// The field's adjustment and its checks in order, on `ws`. The adjustments
// of the down payment and the amount financed are made before the checks and
// stay when a check then fails. A date's `index` has passed its own checks.
Refusal passes_field_rule(LoanWorksheet& ws, const WorksheetField& field, const FieldValue& value,
                          MonthIndex index) {
    const float x = value.x;
    switch (field.adjustment) {
        case ADJUST_NONE:
            break;
        case ADJUST_PRICE_FROM_FINANCED:
            if (!(ws.purchase_price > 0)) adjust_price(ws, x, ws.amount_financed);
            break;
        case ADJUST_PRICE_FROM_DOWN:
            if (!(ws.purchase_price > x)) adjust_price(ws, x, ws.down_payment);
            break;
    }
    const long double compared = field.form == SCAN_DATE      ? index
                                 : field.form == SCAN_INTEGER ? value.n
                                                              : static_cast<long double>(x);
    for (const FieldCheck& check : field.checks) {
        if (check.comparison == CHECK_NONE) break;
        if (!passes_check(ws, check, compared)) return check.refusal;
    }
    return REFUSAL_NONE;
}

// The field's rule, then the store into its member, all on `ws`.
Refusal apply_typed_rule(LoanWorksheet& ws, FieldId field, const FieldValue& value) {
    if (field < 0 || field >= FIELD_COUNT) return REFUSAL_NOT_A_NUMBER;
    const WorksheetField& form = WORKSHEET_FIELDS[field];
    // No field of numbers takes it.
    if (form.form == SCAN_LINE) return REFUSAL_NOT_A_NUMBER;
    MonthIndex index = 0;
    if (form.form == SCAN_DATE) {
        Refusal date = typed_month_index(value, index);
        if (date != REFUSAL_NONE) return date;
    }
    Refusal refusal = passes_field_rule(ws, form, value, index);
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

/*
 * Moves a loan cost between text and LoanCosts in two stages, with a FieldValue carried between
 * them. Conversion judges only the form of the text; apply_cost_value then checks the range and
 * the calendar and is the one place that writes to the costs, so text has to be converted before
 * it is applied. In the other direction, cost_field_value unpacks a stored cost into the same
 * FieldValue, from which the page text, the saved text and the is-it-set test are made. The kind
 * in COST_FIELDS picks the branch at each step, and no state is kept between calls.
 */
#include "calc/cost_fields.h"

#include <bit>
#include <cstdint>

#include "calc/plan_fields.h"
#include "calc/prepayment_plan.h"
#include "calc/refusals.h"
#include "model/number_format.h"

namespace {

constexpr float HIGHEST_PERCENT = 100;
constexpr int YEAR_DIGITS = 4;

// Digits from `at`, at least one and at most `most`; the number they make.
bool scan_digits(std::string_view text, std::size_t& at, int most, int& number) {
    number = 0;
    int count = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && count < most) {
        number = number * 10 + (text[at++] - '0');
        ++count;
    }
    // A digit left over after `most` fails the scan instead of starting the next part: "123-" with
    // `most` 2 stops at 12, sees the 3 and returns false.
    return count > 0 && (at == text.size() || text[at] < '0' || text[at] > '9');
}

// Checks the shape alone: 13-45-2024 converts here and is left for apply_cost_value to refuse.
// `value` is written only on success.
Refusal convert_date(std::string_view text, FieldValue& value) {
    if (text == "0") {
        value.month = 0;
        value.n = 0;
        value.year = 0;
        return REFUSAL_NONE;
    }
    std::size_t at = 0;
    int month = 0;
    int day = 0;
    int year = 0;
    const bool shaped = scan_digits(text, at, 2, month) && at < text.size() && text[at++] == '-' &&
                        scan_digits(text, at, 2, day) && at < text.size() && text[at++] == '-';
    // scan_digits sets only an upper limit, so the year's start is kept to require exactly four
    // digits: 3-15-24 is refused.
    const std::size_t year_at = at;
    if (!shaped || !scan_digits(text, at, YEAR_DIGITS, year) || at != text.size() ||
        at - year_at != YEAR_DIGITS) {
        return REFUSAL_NOT_A_CLOSING_DATE;
    }
    value.month = static_cast<std::int16_t>(month);
    value.n = static_cast<std::int16_t>(day);
    value.year = static_cast<std::int16_t>(year);
    return REFUSAL_NONE;
}

// Payments count as due on the first of their month.
CalendarDay first_due_day(const LoanWorksheet& ws) {
    const YearMonth due = decode_month_index(ws.first_payment);
    return {due.month, 1, due.year};
}

}  // namespace

Refusal convert_cost_text(std::string_view text, CostValueKind kind, FieldValue& value) {
    if (kind == COST_VALUE_DATE) return convert_date(text, value);
    const PlanValueKind plan_kind =
        kind == COST_VALUE_DAY_COUNT ? PLAN_VALUE_MONTH : PLAN_VALUE_AMOUNT;
    const Refusal refusal = convert_plan_text(text, plan_kind, value);
    // A number that is no whole one is no day count either.
    if (refusal == REFUSAL_NOT_WHOLE || refusal == REFUSAL_BEYOND_16_BITS) {
        return REFUSAL_NOT_A_DAY_COUNT;
    }
    return refusal;
}

Refusal apply_cost_value(LoanCosts& costs, const LoanWorksheet& ws, CostFieldId field,
                         const FieldValue& value, CostValueSource source) {
    // Must come before COST_FIELDS is indexed with `field`.
    if (field < 0 || field >= COST_FIELD_COUNT) return REFUSAL_NOT_A_NUMBER;
    switch (COST_FIELDS[field].kind) {
        case COST_VALUE_AMOUNT:
            if (value.x < 0) return REFUSAL_COST_NEGATIVE;
            if (!plan_amount_fits(value.x)) return REFUSAL_COST_TOO_WIDE;
            // -0 passes the negative test and equals 0, so this stores +0; cost_field_is_set
            // compares bits and would take -0 for a value that was set.
            costs.*COST_FIELDS[field].amount = value.x == 0 ? 0.0f : value.x;
            return REFUSAL_NONE;
        case COST_VALUE_PERCENT:
            if (value.x < 0) return REFUSAL_PERCENTAGE_NEGATIVE;
            // Written as a negation so that NaN, which is not below 0 either, is refused too.
            if (!(value.x <= HIGHEST_PERCENT)) return REFUSAL_PERCENTAGE_ABOVE_100;
            costs.*COST_FIELDS[field].amount = value.x == 0 ? 0.0f : value.x;
            return REFUSAL_NONE;
        case COST_VALUE_DATE: {
            const CalendarDay day = {value.month, value.n, value.year};
            // All zeros mean no closing date of its own, and are taken before the calendar check
            // because they name no day.
            if (day.month == 0 && day.day == 0 && day.year == 0) {
                costs.closing = day;
                return REFUSAL_NONE;
            }
            if (!calendar_day_exists(day)) return REFUSAL_NO_SUCH_DAY;
            // The closing must fall strictly before the due day: with a first payment in March
            // 2025, 2-28-2025 is taken and 3-1-2025 refused.
            if (source == COST_TYPED && days_between(day, first_due_day(ws)) <= 0) {
                return REFUSAL_CLOSING_NOT_BEFORE;
            }
            costs.closing = day;
            return REFUSAL_NONE;
        }
        case COST_VALUE_DAY_COUNT:
            if (value.n != DAY_COUNT_365 && value.n != DAY_COUNT_360)
                return REFUSAL_NOT_A_DAY_COUNT;
            costs.day_count = value.n;
            return REFUSAL_NONE;
    }
    return REFUSAL_NOT_A_NUMBER;
}

FieldValue cost_field_value(const LoanCosts& costs, CostFieldId field) {
    FieldValue value;
    if (field < 0 || field >= COST_FIELD_COUNT) return value;
    switch (COST_FIELDS[field].kind) {
        case COST_VALUE_AMOUNT:
        case COST_VALUE_PERCENT:
            value.x = costs.*COST_FIELDS[field].amount;
            break;
        case COST_VALUE_DATE:
            value.month = costs.closing.month;
            value.n = costs.closing.day;
            value.year = costs.closing.year;
            break;
        case COST_VALUE_DAY_COUNT:
            value.n = costs.day_count;
            break;
    }
    return value;
}

int cost_value_text(char* out, std::size_t capacity, const LoanCosts& costs, CostFieldId field,
                    const LoanWorksheet& ws) {
    const FieldValue value = cost_field_value(costs, field);
    switch (COST_FIELDS[field].kind) {
        case COST_VALUE_AMOUNT:
            return format_text(out, capacity, "%.2f", static_cast<double>(value.x));
        case COST_VALUE_PERCENT:
            return format_text(out, capacity, "%.3f", static_cast<double>(value.x));
        case COST_VALUE_DATE: {
            // Shows the day closing_day works out from the loan, not the stored zeros of an unset
            // closing; `ws` is needed for this alone.
            const CalendarDay day = closing_day(costs, ws);
            return format_text(out, capacity, "%d-%02d-%04d", day.month, day.day, day.year);
        }
        case COST_VALUE_DAY_COUNT:
            return format_text(out, capacity, "%d", value.n);
    }
    return 0;
}

int cost_saved_text(char* out, std::size_t capacity, const LoanCosts& costs, CostFieldId field) {
    const FieldValue value = cost_field_value(costs, field);
    switch (COST_FIELDS[field].kind) {
        case COST_VALUE_AMOUNT:
        case COST_VALUE_PERCENT:
            return format_text(out, capacity, "%.9g", static_cast<double>(value.x));
        case COST_VALUE_DATE:
            // An unset closing is written as 0-0-0000, which convert_date accepts by shape and
            // apply_cost_value stores as unset again.
            return format_text(out, capacity, "%d-%d-%04d", value.month, value.n, value.year);
        case COST_VALUE_DAY_COUNT:
            return format_text(out, capacity, "%d", value.n);
    }
    return 0;
}

bool cost_field_is_set(const LoanCosts& costs, CostFieldId field) {
    const FieldValue value = cost_field_value(costs, field);
    // Measured against a fresh LoanCosts, so a day count equal to the default counts as not set.
    const FieldValue none = cost_field_value(LoanCosts{}, field);
    return std::bit_cast<std::uint32_t>(value.x) != std::bit_cast<std::uint32_t>(none.x) ||
           value.n != none.n || value.month != none.month || value.year != none.year;
}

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

float* amount_of(LoanCosts& costs, CostFieldId field) {
    switch (field) {
        case COST_FIELD_TAX:
            return &costs.property_tax;
        case COST_FIELD_INSURANCE:
            return &costs.insurance;
        case COST_FIELD_DUES:
            return &costs.dues;
        case COST_FIELD_MORTGAGE_INSURANCE:
            return &costs.mortgage_insurance;
        case COST_FIELD_POINTS:
            return &costs.points;
        default:
            return &costs.fees;
    }
}

// Digits from `at`, at least one and at most `most`; the number they make.
bool scan_digits(std::string_view text, std::size_t& at, int most, int& number) {
    number = 0;
    int count = 0;
    while (at < text.size() && text[at] >= '0' && text[at] <= '9' && count < most) {
        number = number * 10 + (text[at++] - '0');
        ++count;
    }
    return count > 0 && (at == text.size() || text[at] < '0' || text[at] > '9');
}

CostValueRefusal convert_date(std::string_view text, FieldValue& value) {
    if (text == "0") {
        value.month = 0;
        value.n = 0;
        value.year = 0;
        return COST_VALUE_TAKEN;
    }
    std::size_t at = 0;
    int month = 0;
    int day = 0;
    int year = 0;
    const bool shaped = scan_digits(text, at, 2, month) && at < text.size() && text[at++] == '-' &&
                        scan_digits(text, at, 2, day) && at < text.size() && text[at++] == '-';
    const std::size_t year_at = at;
    if (!shaped || !scan_digits(text, at, YEAR_DIGITS, year) || at != text.size() ||
        at - year_at != YEAR_DIGITS) {
        return COST_NOT_A_DATE;
    }
    value.month = static_cast<std::int16_t>(month);
    value.n = static_cast<std::int16_t>(day);
    value.year = static_cast<std::int16_t>(year);
    return COST_VALUE_TAKEN;
}

CalendarDay first_due_day(const LoanWorksheet& ws) {
    const YearMonth due = decode_month_index(ws.first_payment);
    return {due.month, 1, due.year};
}

}  // namespace

CostValueRefusal convert_cost_text(std::string_view text, CostValueKind kind, FieldValue& value) {
    if (kind == COST_VALUE_DATE) return convert_date(text, value);
    const PlanValueKind plan_kind =
        kind == COST_VALUE_DAY_COUNT ? PLAN_VALUE_MONTH : PLAN_VALUE_AMOUNT;
    switch (convert_plan_text(text, plan_kind, value)) {
        case PLAN_VALUE_TAKEN:
            return COST_VALUE_TAKEN;
        case PLAN_GROUPING:
            return COST_GROUPING;
        case PLAN_NOT_WHOLE:
        case PLAN_BEYOND_16_BITS:
            return COST_NOT_A_DAY_COUNT;
        default:
            return COST_NOT_A_NUMBER;
    }
}

CostValueRefusal apply_cost_value(LoanCosts& costs, const LoanWorksheet& ws, CostFieldId field,
                                  const FieldValue& value, CostValueSource source) {
    if (field < 0 || field >= COST_FIELD_COUNT) return COST_NOT_A_NUMBER;
    switch (COST_FIELDS[field].kind) {
        case COST_VALUE_AMOUNT:
            if (value.x < 0) return COST_AMOUNT_NEGATIVE;
            if (!plan_amount_fits(value.x)) return COST_AMOUNT_TOO_WIDE;
            *amount_of(costs, field) = value.x == 0 ? 0.0f : value.x;
            return COST_VALUE_TAKEN;
        case COST_VALUE_PERCENT:
            if (value.x < 0) return COST_PERCENT_NEGATIVE;
            if (!(value.x <= HIGHEST_PERCENT)) return COST_PERCENT_ABOVE_100;
            *amount_of(costs, field) = value.x == 0 ? 0.0f : value.x;
            return COST_VALUE_TAKEN;
        case COST_VALUE_DATE: {
            const CalendarDay day = {value.month, value.n, value.year};
            if (day.month == 0 && day.day == 0 && day.year == 0) {
                costs.closing = day;
                return COST_VALUE_TAKEN;
            }
            if (!calendar_day_exists(day)) return COST_NO_SUCH_DAY;
            if (source == COST_TYPED && days_between(day, first_due_day(ws)) <= 0) {
                return COST_CLOSING_NOT_BEFORE;
            }
            costs.closing = day;
            return COST_VALUE_TAKEN;
        }
        case COST_VALUE_DAY_COUNT:
            if (value.n != DAY_COUNT_365 && value.n != DAY_COUNT_360) return COST_NOT_A_DAY_COUNT;
            costs.day_count = value.n;
            return COST_VALUE_TAKEN;
    }
    return COST_NOT_A_NUMBER;
}

FieldValue cost_field_value(const LoanCosts& costs, CostFieldId field) {
    FieldValue value;
    LoanCosts held = costs;
    switch (field < 0 || field >= COST_FIELD_COUNT ? COST_VALUE_AMOUNT : COST_FIELDS[field].kind) {
        case COST_VALUE_AMOUNT:
        case COST_VALUE_PERCENT:
            value.x = *amount_of(held, field);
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
            return format_text(out, capacity, "%d-%d-%04d", value.month, value.n, value.year);
        case COST_VALUE_DAY_COUNT:
            return format_text(out, capacity, "%d", value.n);
    }
    return 0;
}

bool cost_field_is_set(const LoanCosts& costs, CostFieldId field) {
    const FieldValue value = cost_field_value(costs, field);
    const FieldValue none = cost_field_value(LoanCosts{}, field);
    return std::bit_cast<std::uint32_t>(value.x) != std::bit_cast<std::uint32_t>(none.x) ||
           value.n != none.n || value.month != none.month || value.year != none.year;
}

void describe_cost_refusal(char* out, std::size_t capacity, CostValueRefusal refusal,
                           const LoanWorksheet& ws, std::string_view line) {
    switch (refusal) {
        case COST_VALUE_TAKEN:
            format_text(out, capacity, "%s", "");
            return;
        case COST_LINE_TOO_LONG:
            format_refusal(out, capacity, REFUSAL_LINE_TOO_LONG, ws, line);
            return;
        case COST_NOT_A_NUMBER:
            format_refusal(out, capacity, REFUSAL_NOT_A_NUMBER, ws, line);
            return;
        case COST_GROUPING:
            format_refusal(out, capacity, REFUSAL_GROUPING, ws, line);
            return;
        case COST_AMOUNT_NEGATIVE:
            format_text(out, capacity, "%s", "A cost cannot be negative.");
            return;
        case COST_AMOUNT_TOO_WIDE:
            format_text(out, capacity, "%s", "A cost must fit its column: at most 9999999.00.");
            return;
        case COST_PERCENT_NEGATIVE:
            format_text(out, capacity, "%s", "A percentage cannot be negative.");
            return;
        case COST_PERCENT_ABOVE_100:
            format_text(out, capacity, "%s", "A percentage must be 0 to 100.");
            return;
        case COST_NOT_A_DATE:
            format_text(out, capacity, "%s", "Enter the closing date as M-D-YYYY, or 0.");
            return;
        case COST_NO_SUCH_DAY:
            format_text(out, capacity, "%s", "The calendar has no such day before 2731.");
            return;
        case COST_CLOSING_NOT_BEFORE: {
            const YearMonth due = decode_month_index(ws.first_payment);
            format_text(out, capacity, "The closing must come before the first payment, %d-01-%d.",
                        due.month, due.year);
            return;
        }
        case COST_NOT_A_DAY_COUNT:
            format_text(out, capacity, "%s", "The days in a year are 365 or 360.");
            return;
    }
}

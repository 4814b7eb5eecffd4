#include "model/worksheet.h"

#include "model/utf8_text.h"
namespace {

// The open range of values that print in 10 or 12 characters with two
// decimals: below 10^7 or 10^9 once rounded to cents, and above -10^6 or
// -10^8, the sign taking a column. No float lies within a cent of either end
// (floats there are whole numbers or multiples of 1/16), so comparing the
// widened float with these doubles decides exactly as printing it would.
struct ColumnRange {
    double lowest;   // exclusive
    double highest;  // exclusive
};

constexpr ColumnRange VALUE_RANGE = {-999999.995, 9999999.995};
constexpr ColumnRange TOTAL_RANGE = {-99999999.995, 999999999.995};

}  // namespace

bool fits_columns(float value, int columns) {
    const ColumnRange& range = columns >= TOTAL_COLUMNS ? TOTAL_RANGE : VALUE_RANGE;
    const double widened = value;
    return widened > range.lowest && widened < range.highest;
}

bool worksheet_fits_screen(const LoanWorksheet& ws) {
    for (const FloatMember& value : FLOAT_MEMBERS) {
        if (!fits_columns(ws.*value.member, value.columns)) return false;
    }
    return true;
}

YearMonth decode_month_index(MonthIndex index) {
    std::int16_t year = static_cast<std::int16_t>(index / 12);
    std::int16_t month = static_cast<std::int16_t>(index - 12 * year);
    if (month < 1) {
        month = 12;
        year = static_cast<std::int16_t>(year - 1);
    }
    return {year, month};
}

void reset_worksheet(LoanWorksheet& ws) {
    ws.first_payment = 0;
    ws.purchase_price = 0.0f;
    ws.down_payment = 0.0f;
    ws.term_months = 1;
    ws.annual_rate = 0.0f;
    ws.balloon_years = 0.0f;
    ws.payments_paid = 0;
    ws.remaining_payment = 0.0f;
    ws.interest_year = 0;
    ws.last_payment = 0;
    ws.amount_financed = 0.0f;
    ws.percent_down = 0.0f;
    ws.term_years = 0.0f;
    ws.monthly_payment = 0.0f;
    ws.balloon_balance = 0.0f;
    ws.remaining_balance = 0.0f;
    ws.remaining_payments = 0;
    ws.interest_paid = 0.0f;
    ws.total_loan_cost = 0.0f;
    ws.total_interest = 0.0f;
    ws.total_investment = 0.0f;
}

void apply_clock_defaults(LoanWorksheet& ws, int year, int month) {
    ws.first_payment = static_cast<MonthIndex>(year * 12 + month + 1);
    ws.last_payment = ws.first_payment;
    ws.term_years = static_cast<float>(static_cast<long double>(ws.term_months) / MONTHS_PER_YEAR);
    ws.interest_year = decode_month_index(ws.first_payment).year;
}

bool title_fits(std::string_view text) {
    TextMeasure measure = measure_text(text);
    // A mark with no character before it to carry it would fall on the
    // blank or the bracket before the title.
    if (!text.empty() && char_columns(decode_utf8(text).code) == 0) return false;
    return measure.printable && measure.visible <= static_cast<std::size_t>(TITLE_MAX_CHARS) &&
           measure.columns <= TITLE_MAX_COLUMNS && text.size() <= TITLE_MAX_BYTES;
}

AlignedTitle right_aligned_title(const LoanWorksheet& ws) {
    AlignedTitle aligned;
    pad_to_columns(ws.title, TITLE_MAX_COLUMNS, aligned.text, sizeof aligned.text);
    return aligned;
}

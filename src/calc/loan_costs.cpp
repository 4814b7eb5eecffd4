#include "calc/loan_costs.h"

#include <bit>
#include <cstdint>

namespace {

constexpr int MONTHS = 12;

// The last year a MonthIndex holds a month of.
constexpr int LAST_YEAR = INT16_MAX / MONTHS;

bool leap_year(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

int days_in_month(int month, int year) {
    constexpr int DAYS[MONTHS] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && leap_year(year) ? 29 : DAYS[month - 1];
}

// Days from 1 March of year 0 of the proleptic Gregorian calendar: the
// months from March on have a fixed pattern, and a leap day ends the year.
long days_of(CalendarDay date) {
    const long year = date.month <= 2 ? date.year - 1L : date.year;
    const long era = (year >= 0 ? year : year - 399) / 400;
    const long year_of_era = year - era * 400;
    const long month_from_march = date.month > 2 ? date.month - 3 : date.month + 9;
    const long day_of_year = (153 * month_from_march + 2) / 5 + date.day - 1;
    const long day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
    return era * 146097 + day_of_era;
}

// The 1st of the month `index` names.
CalendarDay first_of_month(int index) {
    const YearMonth date = decode_month_index(static_cast<MonthIndex>(index));
    return {date.month, 1, date.year};
}

bool same_bits(float a, float b) {
    return std::bit_cast<std::uint32_t>(a) == std::bit_cast<std::uint32_t>(b);
}

}  // namespace

bool costs_are_set(const LoanCosts& costs) { return !same_costs(costs, LoanCosts{}); }

bool same_costs(const LoanCosts& a, const LoanCosts& b) {
    return same_bits(a.property_tax, b.property_tax) && same_bits(a.insurance, b.insurance) &&
           same_bits(a.dues, b.dues) && same_bits(a.mortgage_insurance, b.mortgage_insurance) &&
           same_bits(a.points, b.points) && same_bits(a.fees, b.fees) &&
           a.closing.month == b.closing.month && a.closing.day == b.closing.day &&
           a.closing.year == b.closing.year && a.day_count == b.day_count;
}

bool calendar_day_exists(CalendarDay day) {
    if (day.year < 1 || day.year > LAST_YEAR || day.month < 1 || day.month > MONTHS) return false;
    return day.day >= 1 && day.day <= days_in_month(day.month, day.year);
}

CalendarDay closing_day(const LoanCosts& costs, const LoanWorksheet& ws) {
    if (costs.closing.month != 0) return costs.closing;
    return first_of_month(ws.first_payment - 1);
}

int days_between(CalendarDay from, CalendarDay to) {
    return static_cast<int>(days_of(to) - days_of(from));
}

FirstPeriod first_period(CalendarDay closing, MonthIndex first_payment) {
    // The first payment falls due on the 1st: a month back from it is on or
    // after the closing while its month is after the closing's, or is the
    // closing's own month and the closing is on the 1st.
    const int months = first_payment - (closing.year * MONTHS + closing.month);
    int whole = months - (closing.day > 1 ? 1 : 0);
    if (whole < 0) whole = 0;
    return {whole, days_between(closing, first_of_month(first_payment - whole))};
}

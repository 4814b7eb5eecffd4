// The loan's costs beside its payments: property tax, insurance and dues,
// mortgage insurance, points and fees, and the closing date with the days a
// year of interest per day is counted over. Kept as typed, like the plan's
// values; calc/cost_figures.h works out what they come to.
#pragma once

#include <cstdint>

#include "model/worksheet.h"

// A calendar date with a day: the closing. All 0 is none given.
struct CalendarDay {
    std::int16_t month;
    std::int16_t day;
    std::int16_t year;
};

// The days of a year the interest per day is counted over.
constexpr std::int16_t DAY_COUNT_365 = 365;
constexpr std::int16_t DAY_COUNT_360 = 360;

// The costs, each kept as typed. All 0, no closing date and 365 days is no
// costs at all: a loan without them shows and saves as before.
struct LoanCosts {
    float property_tax = 0;        // a year
    float insurance = 0;           // homeowners insurance, a year
    float dues = 0;                // other costs, a month
    float mortgage_insurance = 0;  // a year, in percent of the amount financed
    float points = 0;              // in percent of the amount financed
    float fees = 0;                // other prepaid finance charges, one amount
    // The closing; none given is one month before the first payment.
    CalendarDay closing = {0, 0, 0};
    std::int16_t day_count = DAY_COUNT_365;  // DAY_COUNT_365 or DAY_COUNT_360
};

// True when some value differs from LoanCosts{}.
bool costs_are_set(const LoanCosts& costs);

// The same values, bit for bit where they are floats.
bool same_costs(const LoanCosts& a, const LoanCosts& b);

// True when (month, day, year) names a day of the calendar with year 1 to
// the last year a MonthIndex holds.
bool calendar_day_exists(CalendarDay day);

// The day `costs` close on for the loan `ws`: the closing given, or the 1st
// of the month before the first payment.
CalendarDay closing_day(const LoanCosts& costs, const LoanWorksheet& ws);

// Days from `from` to `to`, negative where `to` comes first.
int days_between(CalendarDay from, CalendarDay to);

// Where the first payment stands from the closing, as Appendix J counts it:
// whole months back from the first payment's date, the days left over from
// the closing forward to the earliest of those dates.
struct FirstPeriod {
    int whole_months;
    int odd_days;
};
FirstPeriod first_period(CalendarDay closing, MonthIndex first_payment);

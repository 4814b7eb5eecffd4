// The annual percentage rate by the actuarial method of Regulation Z,
// Appendix J: the rate per unit period at which the payments, each
// discounted over its whole unit periods from the advance and its odd
// fraction of one (as simple interest), add up to the amount advanced.
#pragma once

#include <cstdint>

#include "calc/whole_cents.h"

// Equal payments, one unit period apart: the first `first_periods` whole
// unit periods and `fraction` of one after the advance, each one after it a
// unit period later with the same fraction.
struct PaymentRun {
    Cents amount;
    int count;
    int first_periods;
    long double fraction;  // from 0 up to 1: the odd days over the days of a unit period
};

struct AprResult {
    bool found;        // false where no rate above -100 % gives the amount advanced
    long double rate;  // per year, in percent: the rate per unit period times periods_per_year
};

// Closer than this to the rate the solver never stops short: far below the
// thousandth of a point a disclosure shows.
constexpr long double APR_PRECISION = 1e-9L;

// The rate at which `runs` (`run_count` of them, every amount above 0 and
// every count at least 1) are worth `advance` at the advance, with
// `periods_per_year` unit periods in a year (12 monthly, 24 semimonthly,
// 4 quarterly, 52 weekly). Found within APR_PRECISION points of the exact
// rate. Not found for an advance of 0 or less, for runs without payments,
// or where the payments are worth the advance at no rate.
AprResult solve_apr(Cents advance, const PaymentRun* runs, int run_count, int periods_per_year);

// What `runs` are worth at the advance at `rate` per unit period (above -1).
long double runs_present_value(const PaymentRun* runs, int run_count, long double rate);

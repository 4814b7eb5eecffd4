#include "calc/apr.h"

#include <cmath>

namespace {

// A bracket is given up beyond these: a rate per unit period above a
// million million times the principal, or within 10^-12 of -100 %.
constexpr long double HIGHEST_RATE = 1e12L;
constexpr long double NEAREST_TO_MINUS_ONE = 1e-12L;

// Bisection stops once the bracket is this narrow per unit period: even at
// 52 periods a year under 10^-11 points.
constexpr long double NARROWEST_BRACKET = 1e-15L;

// One run's worth: amount × v^t × (1 + v + … + v^(n-1)) ÷ (1 + f × i), with
// v = 1 ÷ (1 + i), the powers formed through logarithms so that a rate near
// 0 loses nothing to 1 - v.
long double run_value(const PaymentRun& run, long double rate) {
    const auto amount = static_cast<long double>(run.amount);
    const auto count = static_cast<long double>(run.count);
    const long double simple = 1 + run.fraction * rate;
    if (rate == 0) return amount * count;
    const long double log_v = -std::log1p(rate);
    const long double discount = std::exp(static_cast<long double>(run.first_periods) * log_v);
    const long double series = std::expm1(count * log_v) / std::expm1(log_v);
    return amount * discount * series / simple;
}

}  // namespace

long double runs_present_value(const PaymentRun* runs, int run_count, long double rate) {
    long double value = 0;
    for (int i = 0; i < run_count; ++i) value += run_value(runs[i], rate);
    return value;
}

AprResult solve_apr(Cents advance, const PaymentRun* runs, int run_count, int periods_per_year) {
    const AprResult none = {false, 0};
    if (advance <= 0 || run_count < 1 || periods_per_year < 1) return none;
    for (int i = 0; i < run_count; ++i) {
        if (runs[i].amount <= 0 || runs[i].count < 1) return none;
    }
    const auto target = static_cast<long double>(advance);
    // The worth falls as the rate rises: a bracket around the rate, from 0
    // upwards where the payments come to more than the advance, downwards
    // towards -100 % where they come to less.
    const long double at_zero = runs_present_value(runs, run_count, 0);
    long double low = 0;
    long double high = 0;
    if (at_zero > target) {
        high = 1;
        while (runs_present_value(runs, run_count, high) > target) {
            if (high > HIGHEST_RATE) return none;
            low = high;
            high *= 2;
        }
    } else if (at_zero < target) {
        low = -0.5L;
        while (runs_present_value(runs, run_count, low) < target) {
            if (1 + low < NEAREST_TO_MINUS_ONE) return none;
            high = low;
            low = -1 + (1 + low) / 2;
        }
    }
    while (high - low > NARROWEST_BRACKET) {
        const long double middle = low + (high - low) / 2;
        if (middle <= low || middle >= high) break;
        if (runs_present_value(runs, run_count, middle) > target) {
            low = middle;
        } else {
            high = middle;
        }
    }
    const long double rate = low + (high - low) / 2;
    return {true, rate * static_cast<long double>(periods_per_year) * 100};
}

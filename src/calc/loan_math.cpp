#include "calc/loan_math.h"

#include <cmath>

bool payment_count(float start_balance, float payment, float annual_rate, std::int16_t& count) {
    if (!(month_interest(start_balance, annual_rate) < payment && start_balance > 0)) return false;
    float balance = start_balance;
    int steps = 0;
    while (balance >= payment) {
        if (steps == COUNT_LIMIT) return false;
        balance = monthly_step(balance, payment, annual_rate);
        ++steps;
    }
    count = static_cast<std::int16_t>(steps);
    return true;
}

float annuity_payment(float amount, float annual_rate, float months) {
    const long double monthly_rate =
        (static_cast<long double>(annual_rate) / PERCENT_SCALE) / MONTHS_PER_YEAR;
    // The numerator is the month's interest on the amount and the quotient is
    // not below it, so the stored payment is never below the stored interest
    // on the amount: the amortization schedule's balance never rises, and its
    // figures stay finite whenever the worksheet's are.
    const long double numerator = month_interest(amount, annual_rate);
    const double base = static_cast<double>(monthly_rate + 1);
    // A monthly rate below half a double's spacing at 1 leaves the base at 1
    // and the denominator at 0. Such a loan carries no interest that double
    // precision can see, so it is repaid as an interest-free one, in equal parts.
    if (base == 1.0) return static_cast<float>(amount / static_cast<long double>(months));
    const double exponent = -static_cast<double>(months);
    return static_cast<float>(numerator / (1 - static_cast<long double>(std::pow(base, exponent))));
}

float loan_payment(float amount, float annual_rate, float months) {
    if (annual_rate > 0) return annuity_payment(amount, annual_rate, months);
    return static_cast<float>(static_cast<long double>(amount) / months);
}

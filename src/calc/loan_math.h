// The loan arithmetic shared by the recalculation, the field editor, the
// amortization schedule and the graph. Each operation keeps its order of
// operations and its storage points: they decide the last printed cent.
#pragma once

#include <cstdint>

#include "model/worksheet.h"

// Longest run of monthly steps and largest count any loop here makes: the
// 16-bit range of the worksheet's counts.
constexpr int COUNT_LIMIT = INT16_MAX;

// The month's interest on `balance`: (balance × (rate ÷ 100)) ÷ 12, in that
// order, all in extended precision and not rounded. The field editor compares
// a typed payment with this value as it stands; the amortization schedule
// stores it as a float before using it.
inline long double month_interest(float balance, float annual_rate) {
    const long double rate = static_cast<long double>(annual_rate) / PERCENT_SCALE;
    return (static_cast<long double>(balance) * rate) / MONTHS_PER_YEAR;
}

// One monthly step: balance − (payment − month's interest). Principal first,
// then the new balance, which is stored: one rounding per step.
// Both are inline so that in the recalculation's long loops the compiler
// takes the rate's division by 100 out of the loop (the result is the same).
inline float monthly_step(float balance, float payment, float annual_rate) {
    const long double principal = payment - month_interest(balance, annual_rate);
    return static_cast<float>(balance - principal);
}

// The number of whole payments of `payment` that `start_balance` takes: while
// the working balance (a stored float) is at least the payment, one monthly
// step and one more payment. Made only when start_balance > 0 and its month's
// interest is below the payment. A count that would need more than
// COUNT_LIMIT steps is not made either: with a payment that no longer lowers
// the stored balance the steps would never end. Returns true and sets `count`
// when the count is made; otherwise leaves `count` alone.
bool payment_count(float start_balance, float payment, float annual_rate, std::int16_t& count);

// The annuity payment that repays `amount` over `months` at `annual_rate`,
// stored as a float. Used only when amount > 0, annual_rate > 0 and months > 0.
float annuity_payment(float amount, float annual_rate, float months);

// The worksheet's monthly payment for `amount` over `months`: the annuity
// payment at a rate above 0, otherwise the amount in equal parts, stored.
// Used only when amount > 0 and months > 0.
float loan_payment(float amount, float annual_rate, float months);

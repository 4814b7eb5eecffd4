// A schedule in whole cents, as a lender keeps it: the inputs are read once
// into integers and every row is formed from them exactly, so each row's
// principal and interest add up to its payment and the last row leaves 0.
// Nothing here uses a float after the inputs are read.
#pragma once

#include <cstdint>

// An amount in cents.
using Cents = std::int64_t;

// Largest amount in cents a walk takes (ten million million): every product
// of a balance and a rate's digits then fits 128 bits with room to spare.
constexpr Cents CENTS_LIMIT = 1'000'000'000'000'000;

// The cents of `amount` as the screen shows it: the float's exact value
// rounded to two decimals, halves to even, as "%.2f" prints it. The sign is
// kept except on a value that prints as 0.00 or -0.00, which gives 0. False,
// leaving `cents` alone, for a value that is not finite or whose cents do not
// fit 64 bits.
bool cents_of_amount(float amount, Cents& cents);

// The same for an amount within the worksheet's columns, as every row's
// amount and every plan amount is: finite, and far within what cents hold.
Cents cents_shown(float amount);

// An annual rate in percent, held exactly as significand × 10^exponent.
struct DecimalRate {
    std::int64_t significand;  // at most 9 digits; 0 for a rate of 0
    int exponent;
};

// Highest annual rate in percent a walk takes, the most the worksheet's
// column shows: a month's interest on CENTS_LIMIT then fits 64 bits.
constexpr float CENTS_RATE_LIMIT = 1e7f;

// The shortest decimal that reads back as `annual_rate` (6.5, 7.1875, 6.3).
// False, leaving `rate` alone, for a rate below 0, not finite or above
// CENTS_RATE_LIMIT.
bool decimal_rate(float annual_rate, DecimalRate& rate);

// The same rate: the same digits and power of ten, or 0 both.
bool same_rate(DecimalRate a, DecimalRate b);

// The month's interest on `balance` (at most CENTS_LIMIT either side of 0):
// balance × rate ÷ 1200, rounded to the cent, halves away from zero.
Cents month_interest_cents(Cents balance, DecimalRate rate);

// The payment that repays `balance` over `months` at `rate`, rounded to the
// cent, halves away from zero; at 0 % the balance divided by the months,
// rounded likewise. Used with 0 < balance <= CENTS_LIMIT and 1 to 32,767
// months; 0 otherwise.
Cents annuity_payment_cents(Cents balance, DecimalRate rate, int months);

// The payment a rate change works out: the annuity payment, but at least a
// cent above the month's interest. Over a long remaining term the annuity
// payment lies within a hair of the interest and may round to it, which
// would leave the balance owed as it stands row after row.
Cents reamortized_payment_cents(Cents balance, DecimalRate rate, int months);

// What happens to the payment at a rate change.
enum CentsRateRule : std::int8_t {
    CENTS_REAMORTIZE,    // worked out again over what remains of the term
    CENTS_KEEP_PAYMENT,  // kept: the rows run on until the balance is 0
};

// Under CENTS_KEEP_PAYMENT a change is taken only where the payment is above
// the month's interest at the new rate on the balance then owed; otherwise
// the balance would never fall. Sets `interest` to that interest either way,
// so that a refusal can name both.
bool payment_covers_interest(Cents balance, DecimalRate rate, Cents payment, Cents& interest);

// The running state of one walk over the rows.
struct CentsWalk {
    Cents balance;     // owed before the next row
    int next_row;      // from 1; an int, so that 32,767 is reached without wrapping
    int term_months;   // a re-amortized payment is spread over what remains of these
    DecimalRate rate;  // in force
    Cents payment;     // in force
    bool ended;        // after the row that leaves 0
};

// The first state of a walk from the worksheet's amount financed, annual rate,
// monthly payment (each as the screen shows it) and term. False, leaving
// `walk` alone, when the amount or the payment is not above 0 (there are no
// rows, as the amortization schedule has none), either is above CENTS_LIMIT,
// the rate is not taken by decimal_rate, or the term is below 1.
bool start_cents_walk(float amount_financed, float annual_rate, float monthly_payment,
                      int term_months, CentsWalk& walk);

// What the caller has for one row.
struct CentsRowInput {
    Cents extras;       // due with this row; a negative sum counts as none
    bool settles;       // the term's last row: it pays what is owed
    bool balloon;       // the balance left after this row falls due with it
    bool rate_changes;  // from this row on the rate is `new_rate`
    DecimalRate new_rate;
    CentsRateRule rule;
};

// One row, in cents: principal + interest = payment; the extra comes on top.
struct CentsRow {
    int number;  // from 1
    Cents payment;
    Cents extra;
    Cents principal;
    Cents interest;
    Cents balance;  // after the row, never below 0
};

// The next row and the state after it. A rate change to the rate in force
// changes nothing. Under CENTS_KEEP_PAYMENT the caller has checked the change
// with payment_covers_interest. False, leaving both alone, once the walk has
// ended.
bool next_cents_row(CentsWalk& walk, const CentsRowInput& input, CentsRow& row);

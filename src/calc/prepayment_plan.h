// The prepayment plan: extra payments on top of the monthly payment and
// changes of the annual rate, run on the amortization schedule's own rows,
// and what they save against the loan as scheduled.
#pragma once

#include <cstdint>

#include "model/worksheet.h"

// One-time extras a plan holds.
constexpr int PLAN_ONE_TIME_CAPACITY = 8;

struct OneTimeExtra {
    float amount;
    std::int16_t payment;  // paid with this payment number
};

// How a plan's rows are worked out.
enum PlanArithmetic : std::int8_t {
    PLAN_WORKSHEET_ARITHMETIC,  // the worksheet's own, in single precision
    PLAN_WHOLE_CENTS,           // in whole cents, as a lender keeps the loan
};

// Rate changes a plan holds.
constexpr int PLAN_RATE_CHANGE_CAPACITY = 8;

// From payment `payment` on, the annual rate is `annual_rate` percent,
// stored as the worksheet's rate field stores it. Payment 0 is no change;
// one beyond the term is kept as typed and applies to no row.
struct RateChange {
    std::int16_t payment;
    float annual_rate;
};

// What a rate change does to the monthly payment, for the whole plan; the
// values are the numbers typed to choose them.
constexpr std::int16_t PAYMENT_REAMORTIZED = 1;  // worked out again over the rest of the term
constexpr std::int16_t PAYMENT_KEPT = 2;         // kept; the number of payments moves

// Every amount 0, no rate change and the worksheet's arithmetic is no plan.
// Values stay as typed: a payment number beyond the term, after the term was
// shortened, falls due with no row and comes back into effect when the term
// grows again. A rate change's payment number is from 2. Months 1 to 12.
struct PrepaymentPlan {
    float monthly_extra;         // with every payment from start_payment on
    std::int16_t start_payment;  // first payment with the monthly and yearly extras
    float yearly_extra;          // with the payment due in yearly_month, from start_payment on
    std::int16_t yearly_month;   // calendar month, 1 to 12
    OneTimeExtra one_time[PLAN_ONE_TIME_CAPACITY];
    std::int16_t payment_rule;  // PAYMENT_REAMORTIZED or PAYMENT_KEPT
    // The set ones first, in payment order, then those with payment 0.
    RateChange rate_changes[PLAN_RATE_CHANGE_CAPACITY];
    PlanArithmetic arithmetic;  // for the rows as scheduled and with the plan
};

// No plan for `ws`: every amount 0, the start and every one-time payment at
// the first unpaid payment (within the term), the yearly extra in December,
// no rate change (each at the worksheet's rate, so that one given only its
// payment changes nothing) and the payment re-amortized.
PrepaymentPlan no_plan(const LoanWorksheet& ws);

// True when some amount is above 0, some rate change is set, or the plan
// works in whole cents: a plan whose only setting is whole cents gives the
// loan's own schedule in cents.
bool plan_is_set(const PrepaymentPlan& plan);

// True when the change has a payment number.
inline bool rate_change_is_set(const RateChange& change) { return change.payment != 0; }

// True when the plan has a rate change set.
bool plan_has_rate_change(const PrepaymentPlan& plan);

// A rate a change takes: 0 or more, and printed with two decimals it fits
// the worksheet's rate column.
bool plan_rate_fits(float value);

// An amount a plan takes: 0 or more, and printed with two decimals it fits
// the worksheet's money column.
bool plan_amount_fits(float value);

// The payment numbers a plan value may be given: from the first payment not
// yet made to the last of the term (1 for a loan of no payments, where
// nothing falls due).
int plan_first_payment_number(const LoanWorksheet& ws);
int plan_last_payment_number(const LoanWorksheet& ws);

// Highest payment number a plan holds: the longest term there can be. A
// file may hold one beyond its own term, saved after the term was shortened.
constexpr int PLAN_PAYMENT_LIMIT = INT16_MAX;

// Where a payment number stands against the loan.
enum PlanPaymentCheck : std::int8_t {
    PAYMENT_IN_RANGE,      // from the first payment not yet made to the term's last
    PAYMENT_ALREADY_MADE,  // among the payments already made
    PAYMENT_BEYOND_TERM,   // after the term's last payment
};
PlanPaymentCheck check_plan_payment(const LoanWorksheet& ws, int payment);

// A payment number past the term: it names no row, so its extra is not paid.
bool plan_payment_beyond_term(const LoanWorksheet& ws, int payment);

// True when some payment number of the plan is past the term.
bool plan_has_payment_beyond_term(const PrepaymentPlan& plan, const LoanWorksheet& ws);

// True when every amount and rate fits, the month is 1 to 12, the rule and
// the arithmetic are each one of their two, and every payment number is 1
// to PLAN_PAYMENT_LIMIT (a rate change's 0 for none or from 2): values a
// plan can hold, whatever the loan.
bool plan_values_hold(const PrepaymentPlan& plan);

// Puts the set rate changes first, in payment order, the others after them.
// Returns where the change that stood at `slot` stands now.
int order_rate_changes(PrepaymentPlan& plan, int slot);

// True when two set rate changes name the same payment.
bool rate_changes_share_a_payment(const PrepaymentPlan& plan);

// The extras due with payment k (from 1): monthly, yearly, then the
// one-time ones in their order, summed in extended precision and stored once.
float extras_due(const LoanWorksheet& ws, const PrepaymentPlan& plan, int k);

// The same in whole cents: each extra due as the screen shows it, summed.
std::int64_t extras_due_cents(const LoanWorksheet& ws, const PrepaymentPlan& plan, int k);

// The prepayment plan: extra payments on top of the monthly payment, run on
// the amortization schedule's own rows, and what they save against the loan
// as scheduled.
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

// Every amount 0, in the worksheet's arithmetic, is no plan. Values stay as typed: a payment number
// beyond the term, after the term was shortened, falls due with no row and comes back into effect
// when the term grows again. Months 1 to 12.
struct PrepaymentPlan {
    float monthly_extra;         // with every payment from start_payment on
    std::int16_t start_payment;  // first payment with the monthly and yearly extras
    float yearly_extra;          // with the payment due in yearly_month, from start_payment on
    std::int16_t yearly_month;   // calendar month, 1 to 12
    OneTimeExtra one_time[PLAN_ONE_TIME_CAPACITY];
    PlanArithmetic arithmetic;  // for the rows as scheduled and with the plan
};

// No plan for `ws`: every amount 0, the start and every one-time payment at
// the first unpaid payment (within the term), the yearly extra in December.
PrepaymentPlan no_plan(const LoanWorksheet& ws);

// True when some amount is above 0, or the plan works in whole cents: a plan
// whose only setting is whole cents gives the loan's own schedule in cents.
bool plan_is_set(const PrepaymentPlan& plan);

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

// True when every amount fits, the month is 1 to 12, every payment number
// is 1 to PLAN_PAYMENT_LIMIT and the arithmetic is one of the two: values a
// plan can hold, whatever the loan.
bool plan_values_hold(const PrepaymentPlan& plan);

// The extras due with payment k (from 1): monthly, yearly, then the
// one-time ones in their order, summed in extended precision and stored once.
float extras_due(const LoanWorksheet& ws, const PrepaymentPlan& plan, int k);

// The same in whole cents: each extra due as the screen shows it, summed.
std::int64_t extras_due_cents(const LoanWorksheet& ws, const PrepaymentPlan& plan, int k);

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

// Every amount 0 is no plan. Payment numbers run 1 to term_months; months 1 to 12.
struct PrepaymentPlan {
    float monthly_extra;         // with every payment from start_payment on
    std::int16_t start_payment;  // first payment with the monthly and yearly extras
    float yearly_extra;          // with the payment due in yearly_month, from start_payment on
    std::int16_t yearly_month;   // calendar month, 1 to 12
    OneTimeExtra one_time[PLAN_ONE_TIME_CAPACITY];
};

// No plan for `ws`: every amount 0, the start and every one-time payment at
// the first unpaid payment (within the term), the yearly extra in December.
PrepaymentPlan no_plan(const LoanWorksheet& ws);

// True when some amount is above 0.
bool plan_is_set(const PrepaymentPlan& plan);

// An amount a plan takes: 0 or more, and printed with two decimals it fits
// the worksheet's money column.
bool plan_amount_fits(float value);

// The highest payment number a plan may name: term_months, and 1 for a loan
// of no payments, where nothing falls due.
int plan_last_payment_number(const LoanWorksheet& ws);

// True when every amount fits, the month is 1 to 12 and every payment number
// is 1 to plan_last_payment_number(ws).
bool plan_fits_worksheet(const PrepaymentPlan& plan, const LoanWorksheet& ws);

// After a change of the loan: a payment number beyond the term becomes the
// last payment, as a balloon beyond the term becomes the term, and one below
// 1 becomes 1. Amounts and the month are left as they are.
void limit_plan_to_term(PrepaymentPlan& plan, const LoanWorksheet& ws);

// The extras due with payment k (from 1): monthly, yearly, then the
// one-time ones in their order, summed in extended precision and stored once.
float extras_due(const LoanWorksheet& ws, const PrepaymentPlan& plan, int k);

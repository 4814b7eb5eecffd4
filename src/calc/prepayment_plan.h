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

// One row of the plan's schedule, each value as stored.
struct PlanRow {
    int payment_number;  // from 1; an int, so that 32767 is reached without wrapping
    float payment;       // the monthly payment, or what the row that pays the loan off pays
    float extra;
    float principal;
    float interest;
    float balance;
};

// The running state of one pass over the rows: a screen, a file or a CSV
// writer pages through them without keeping them. A copy taken at a page's
// start serves to show that page again.
struct PlanWalk {
    float balance;
    int next_payment;
    bool ended;
};

// A walk from the first row. With nothing financed or no monthly payment
// there are no rows, as the amortization schedule has none.
PlanWalk start_plan_walk(const LoanWorksheet& ws);

// The next row with the plan's extras (`plan` non-null) or as scheduled
// (nullptr). False once the walk has ended: after the row that leaves the
// balance at 0, or after payment term_months.
bool next_plan_row(const LoanWorksheet& ws, const PrepaymentPlan* plan, PlanWalk& walk,
                   PlanRow& row);

// The figures of one run of rows. Sums are formed in extended precision over
// the rows' stored values and stored once.
struct PlanFigures {
    std::int16_t payments;  // rows
    MonthIndex last_due;    // due date of the last row: first_payment + payments - 1
    float total_interest;
    float total_extra;
    float balance_left;  // after the last row; 0 when the loan is paid off
    float total_paid;    // amount financed + total interest - balance left
};

// The loan as scheduled and with the plan, side by side.
struct PlanComparison {
    PlanFigures scheduled;
    PlanFigures planned;
    std::int16_t payments_saved;  // scheduled.payments - planned.payments
    float interest_saved;         // scheduled.total_interest - planned.total_interest, stored
};

PlanFigures plan_figures(const LoanWorksheet& ws, const PrepaymentPlan* plan);
PlanComparison compare_plan(const LoanWorksheet& ws, const PrepaymentPlan& plan);

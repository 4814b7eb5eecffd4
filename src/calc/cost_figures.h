// What owning with the loan costs each month and what the loan really costs:
// mortgage insurance by the Homeowners Protection Act's rules, escrow for
// property tax and insurance, prepaid interest and the Truth in Lending
// figures with the APR. Every figure is in whole cents from the rows in whole
// cents, as a lender discloses them, whatever the arithmetic of the plan.
#pragma once

#include <cstdint>

#include "calc/analysis.h"
#include "calc/apr.h"
#include "calc/loan_costs.h"
#include "calc/row_walk.h"
#include "calc/whole_cents.h"
#include "model/worksheet.h"

// Mortgage insurance over one run of rows.
struct MortgageInsuranceEnds {
    int last_paid;         // the last payment with mortgage insurance; 0 for none
    int cancellable_from;  // the first payment whose balance before it is at or below 80 %; 0 none
    Cents total;           // all the mortgage insurance paid
};

// One stretch of the monthly housing payment: payments `first` to `last`,
// each with the same total.
struct HousingStretch {
    int first;
    int last;
    Cents principal_interest;  // the monthly payment in force
    Cents mortgage_insurance;
    Cents escrow;
    Cents other;  // the dues
    Cents total;
};

// Stretches a loan's payments fall into: the payment stays, and the mortgage
// insurance, once it ends, never comes back.
constexpr int HOUSING_STRETCH_CAPACITY = 2;

// Runs of equal payments a loan's rows fall into for the APR: with and
// without mortgage insurance, the last payment and a balloon.
constexpr int COST_RUN_CAPACITY = 8;

struct CostFigures {
    bool has_rows;                     // something financed with a payment, in whole cents
    int payments;                      // rows as scheduled, the balloon's included
    Cents monthly_mortgage_insurance;  // the premium with each payment that pays it
    Cents escrow;                      // tax and insurance over 12
    Cents dues;
    HousingStretch stretches[HOUSING_STRETCH_CAPACITY];
    int stretch_count;
    Cents last_payment;  // what the last row pays
    bool balloon;        // the last row settles a balloon
    int midpoint;        // payment ⌈N/2⌉ of the term, after which none is paid

    MortgageInsuranceEnds scheduled;  // on the loan's own schedule
    bool has_plan;                    // a plan is set: the figures with it follow
    MortgageInsuranceEnds planned;    // with the plan's balances
    Cents insurance_saved;            // scheduled.total - planned.total
    bool plan_rate_changes;           // the plan changes the rate; the APR keeps the worksheet's

    bool closing_known;  // the closing lies before the first payment
    CalendarDay closing;
    Cents interest_per_day;
    int prepaid_days;  // from the closing to one month before the first payment; may be < 0
    Cents prepaid_interest;
    Cents points;
    Cents fees;
    Cents prepaid_finance_charges;  // points, fees and prepaid interest
    Cents amount_financed;          // the worksheet's less the prepaid finance charges
    Cents total_of_payments;        // every payment and its mortgage insurance
    Cents finance_charge;           // total of payments less the amount financed
    AprResult apr;                  // in percent
    // All interest, prepaid interest included, over the worksheet's amount
    // financed, in hundredths of a percent; valid where `has_interest_percentage`.
    std::int64_t interest_percentage;
    bool has_interest_percentage;
    Cents five_year_paid;       // principal, interest, mortgage insurance and loan costs
    Cents five_year_principal;  // principal paid off

    // The payments as the APR discounts them.
    PaymentRun runs[COST_RUN_CAPACITY];
    int run_count;
    FirstPeriod first;
};

// The payments the "In 5 Years" figures count.
constexpr int FIVE_YEAR_PAYMENTS = 60;

// The figures of `costs` for the analysis's loan as scheduled (the
// worksheet's rate, the balloon included, no plan) and, where a plan is set,
// its mortgage insurance with the plan's rows.
CostFigures cost_figures(const Analysis& analysis);

// The rows the figures are worked out from: the loan as scheduled, in whole
// cents, at the worksheet's rate, the balloon included.
constexpr RowRules COST_ROWS = {ROWS_UNTIL_PAID, EXTRAS_NONE, ARITHMETIC_WHOLE_CENTS,
                                RATES_OF_WORKSHEET};

// The plan's rows for its mortgage insurance: its extras and rate changes,
// in whole cents.
constexpr RowRules COST_PLAN_ROWS = {ROWS_UNTIL_PAID, EXTRAS_OF_PLAN, ARITHMETIC_WHOLE_CENTS,
                                     RATES_OF_PLAN};

// `amount` × `percent` ÷ (100 × `divisor`), rounded to the cent, halves away
// from zero, the percentage taken as the shortest decimal that reads back as
// it (decimal_rate). 0 for an amount not above 0 or over 10^10 cents, or a
// percentage decimal_rate does not take.
Cents percent_of(Cents amount, float percent, int divisor = 1);

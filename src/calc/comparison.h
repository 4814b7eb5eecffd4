// Loans side by side: two to five loans walked in whole cents over the same
// months, with what each costs over a horizon and over the whole loan, and
// the month at which each pays back what it costs up front beside the first.
// A refinance of the worksheet's loan is one of them, built here as an
// analysis of its own.
#pragma once

#include <cstdint>

#include "calc/analysis.h"
#include "calc/whole_cents.h"
#include "model/worksheet.h"

// The worksheet's loan, three loans read from files and a refinance.
constexpr int COMPARISON_CAPACITY = 5;

// A Loan Estimate's "In 5 years".
constexpr int DEFAULT_HORIZON_YEARS = 5;
// A horizon past the longest loan (32,767 months) says nothing more.
constexpr int HORIZON_YEARS_LIMIT = 2731;

// How a refinance's closing costs are paid.
enum CostsPaid : std::int8_t {
    COSTS_PAID_UP_FRONT,  // in cash at closing
    COSTS_FINANCED,       // added to the new loan
};

// A refinance as typed: the new loan's rate and term and its closing costs.
struct RefinanceTerms {
    float annual_rate;
    std::int16_t term_months;
    float closing_costs;
    CostsPaid paid;
};

enum RefinanceProblem : std::int8_t {
    REFINANCE_TAKEN,
    REFINANCE_NOTHING_OWED,  // no balance is left after the payments made
    REFINANCE_BAD_RATE,      // below 0 or beyond the rate column
    REFINANCE_BAD_TERM,      // below 1 month
    REFINANCE_BAD_COSTS,     // below 0 or beyond the money column
    REFINANCE_TOO_LATE,      // its last payment falls past the dates a worksheet holds
    REFINANCE_REFUSED,       // the new worksheet's figures do not fit its screen
};

// What the refinance of the analysis `from` holds: its next payment as the first, the
// Remaining Balance (with the costs when they are financed) as the price,
// nothing down, the rate and the term; the title "Refinance". Every value is
// entered as typed, each followed by its recalculation, so the worksheet is
// one the program can show and save. `out` is left alone unless taken.
RefinanceProblem refinance_analysis(const Analysis& from, const RefinanceTerms& terms,
                                    Analysis& out);

// The message for a problem, for the page and the command line.
const char* describe_refinance_problem(RefinanceProblem problem);

// One loan to compare. Its loan costs are what taking it costs besides
// interest (points, fees, a refinance's closing costs); financed ones are
// in its amount financed already. They count only for a loan counted from
// its first payment: for one under way they are paid and past.
struct ComparisonColumn {
    const Analysis* analysis;
    Cents loan_costs;
    bool costs_financed;
};

// The column of an analysis as it stands, its loan costs those it holds.
ComparisonColumn column_of(const Analysis& analysis);

// The column of a refinance made by refinance_analysis with `terms`: its
// closing costs are its loan costs.
ComparisonColumn refinance_column(const Analysis& refinance, const RefinanceTerms& terms);

enum BreakEvenKind : std::int8_t {
    BREAK_EVEN_FIRST,       // the first column, which the others are measured against
    BREAK_EVEN_NOT_NEEDED,  // its loan costs are no more than the first's
    BREAK_EVEN_MONTH,       // in `month`
    BREAK_EVEN_NEVER,       // not while either loan runs
    BREAK_EVEN_NO_LOAN,     // one of the two has no payment to count
};

struct BreakEven {
    BreakEvenKind kind;
    int month;  // counted from each loan's first payment counted
    // The classic figure, costs ÷ the first month's saving, in hundredths of a
    // month, rounded halves up; `has_ratio` only where the first month saves
    // something and the month is that figure rounded up, as for two loans
    // whose payments stay apart by the same amount.
    bool has_ratio;
    std::int64_t ratio_hundredths;
};

// A figure this build cannot form yet for a loan, or forms.
struct KnownCents {
    bool known;
    Cents cents;
};

struct ColumnFigures {
    bool has_loan;          // a payment is left to count; otherwise only the rows above it
    int from_payment;       // the first payment counted, of the loan's own (1 for a new loan)
    YearMonth from_date;    // its due date
    bool from_other_month;  // not the month the first column counts from
    Cents amount_financed;  // owed before the first payment counted
    float annual_rate;
    int payments;  // counted: from from_payment to the one that settles the loan
    Cents monthly_payment;
    // Principal and interest with mortgage insurance and escrow: known once
    // the loan's monthly costs are.
    KnownCents housing_payment;
    // The annual percentage rate in thousandths of a percent, for a loan
    // with costs: known once the solver is.
    bool apr_known;
    std::int64_t apr_thousandths;
    // The total interest over the amount financed, in hundredths of a percent.
    std::int64_t interest_percentage_hundredths;
    Cents loan_costs;  // counted: 0 for a loan under way
    // Over the horizon's months from the first payment counted.
    Cents horizon_paid;       // payments, mortgage insurance and the costs paid up front
    Cents horizon_principal;  // principal paid off
    Cents horizon_cost;       // interest, mortgage insurance and the loan costs
    // Over every payment counted.
    Cents total_interest;
    Cents total_cost;
    // The first column's cost less this one's: over the horizon and the loan.
    Cents horizon_saving;
    Cents total_saving;
    BreakEven break_even;
};

struct ComparisonFigures {
    int count;
    int horizon_years;
    ColumnFigures columns[COMPARISON_CAPACITY];
};

// Walks every column's loan as scheduled in whole cents (the rows of the
// CSV's --cents: its own rate throughout, no plan, the balloon included),
// from its next payment when payments were made, all of them side by side
// month by month. `count` is 1 to COMPARISON_CAPACITY; `horizon_years` 1 to
// HORIZON_YEARS_LIMIT.
void compare_columns(const ComparisonColumn* columns, int count, int horizon_years,
                     ComparisonFigures& figures);

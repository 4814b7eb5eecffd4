// Loans side by side: two to five loans walked in whole cents over the same
// months, with what each costs over a horizon and over the whole loan, and
// the month at which each pays back what it costs up front beside the first.
// A refinance of the worksheet's loan is one of them, built here as an
// analysis of its own.
#pragma once

#include <cstdint>
#include <iterator>
#include <string_view>

#include "calc/analysis.h"
#include "calc/refusals.h"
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

// What the refinance of the analysis `from` holds: its next payment as the first, the
// Remaining Balance (with the costs when they are financed) as the price,
// nothing down, the rate and the term; the title "Refinance". Every value is
// entered as typed, each followed by its recalculation, so the worksheet is
// one the program can show and save. `out` is left alone unless taken.
// REFUSAL_NONE, or why not: REFUSAL_REFINANCE_NOTHING_OWED, _RATE, _TERM,
// _COSTS, _TOO_LATE or _NOT_FITTING.
Refusal refinance_analysis(const Analysis& from, const RefinanceTerms& terms, Analysis& out);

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
    // The first payment counted with its mortgage insurance, escrow and dues.
    KnownCents housing_payment;
    // The annual percentage rate in thousandths of a percent, by Regulation Z
    // Appendix J, for a loan counted from its first payment.
    bool apr_known;
    std::int64_t apr_thousandths;
    // The total interest over the amount financed, in hundredths of a percent;
    // for a loan with costs counted from its first payment, as its
    // disclosure gives it (`disclosed_interest_percentage`): prepaid interest
    // included.
    std::int64_t interest_percentage_hundredths;
    bool disclosed_interest_percentage;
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

// What the comparison page holds between visits: the files read beside the
// worksheet's loan and the refinance as typed, which follows the worksheet's
// loan each time it is shown, and the horizon.
constexpr int PAGE_FILE_CAPACITY = COMPARISON_CAPACITY - 2;
static_assert(PAGE_FILE_CAPACITY == 3, "REFUSAL_PAGE_FULL's line says 3 files");
static_assert(HORIZON_YEARS_LIMIT == 2731, "REFUSAL_HORIZON's line says 2731 years");

struct ComparisonPage {
    Analysis files[PAGE_FILE_CAPACITY];
    int file_count = 0;
    bool refinance_set = false;
    RefinanceTerms terms{};
    char refinance_title[TITLE_MAX_BYTES + 1] = "Refinance";  // its name once saved
    int horizon_years = DEFAULT_HORIZON_YEARS;
};

// The columns the page shows: the worksheet's, the files' and the refinance's.
int page_column_count(const ComparisonPage& page);

// The values the page prompts for, one line each.
enum ComparisonValue : std::int16_t {
    COMPARISON_RATE,     // the refinance's annual rate
    COMPARISON_MONTHS,   // its term in months
    COMPARISON_COSTS,    // its closing costs
    COMPARISON_PAID,     // p(aid up front) or f(inanced)
    COMPARISON_HORIZON,  // the horizon in years
    COMPARISON_REMOVE,   // the number of a column to remove, from 2
    COMPARISON_VALUE_COUNT,
};

struct ComparisonValueRule {
    ComparisonValue value;
    // The prompt, a printf format of the value kept (a string, or a number
    // for the column to remove: the last column's).
    const char* prompt;
};

constexpr ComparisonValueRule COMPARISON_VALUES[] = {
    {COMPARISON_RATE, "Enter the new annual rate (%%) (%s) : "},
    {COMPARISON_MONTHS, "Enter the new term in months (%s) : "},
    {COMPARISON_COSTS, "Enter the closing costs (%s) : "},
    {COMPARISON_PAID, "Enter p if they are paid up front, f if added to the new loan (%s) : "},
    {COMPARISON_HORIZON, "Enter the horizon in years, 1 to 2731 (%s) : "},
    {COMPARISON_REMOVE, "Enter the column to remove, 2 to %s : "},
};
static_assert(std::size(COMPARISON_VALUES) == COMPARISON_VALUE_COUNT);

// The value kept, as its prompt shows it: the rate and the costs with two
// decimals, the term, p or f, the horizon, the last column's number.
struct KeptText {
    char text[32];
};
KeptText comparison_kept_text(const ComparisonPage& page, ComparisonValue value);

// Takes one typed line for `value` into `page`, as the plan's values are
// taken: the whole line is the value (amounts and rates as money is read,
// grouping included); an empty line or one that begins with a blank keeps
// it. A column removed goes, and those after it move up. REFUSAL_NONE, or
// why the line was refused and nothing changed.
Refusal take_comparison_line(ComparisonPage& page, ComparisonValue value, std::string_view line);

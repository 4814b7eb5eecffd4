// The one walk over the schedule's rows: the amortization table, the plan
// as scheduled and with its extras, their figures, the CSV, the file's
// pages, the screens and the chart all step through rows from here. What
// differs between them is a rule of the walk, never another loop.
#pragma once

#include <cstdint>

#include "calc/analysis.h"
#include "calc/whole_cents.h"
#include "model/worksheet.h"

// A loan has a schedule when it has a monthly payment and something
// financed; without one there are no rows to walk.
bool has_schedule(const LoanWorksheet& ws);

// Where the rows end.
enum RowEnd : std::int8_t {
    // Every payment of the term at the monthly payment, as the amortization
    // table has it: once the balance is 0 it stays 0.
    ROWS_WHOLE_TERM,
    // The plan's: the row that pays the loan off pays what is owed and no
    // more, and the rows end there, or after the term's last payment. With a
    // balloon that falls due before the term's last payment, its row pays
    // the balance still owed beside its payment, and the rows end there.
    ROWS_UNTIL_PAID,
};

// Which extras a row pays beside its payment.
enum RowExtras : std::int8_t {
    EXTRAS_NONE,     // as scheduled
    EXTRAS_OF_PLAN,  // the plan's extras due with each payment
};

// Which annual rate a row's interest is at.
enum RowRates : std::int8_t {
    RATES_OF_WORKSHEET,  // the worksheet's, for every row
    RATES_OF_PLAN,       // the worksheet's until the plan's rate changes take over
};

// How a row's amounts are formed and stored.
enum RowArithmetic : std::int8_t {
    // The worksheet's own: extended precision, each amount stored as a float
    // before the next is formed from it.
    ARITHMETIC_WORKSHEET,
    // Whole cents, in integers from the amounts as the screen shows them:
    // each month's interest rounded to the cent, the last row settling the
    // loan. No float takes part once the inputs are read.
    ARITHMETIC_WHOLE_CENTS,
};

struct RowRules {
    RowEnd end;
    RowExtras extras;
    RowArithmetic arithmetic;
    RowRates rates;
};

constexpr RowRules AMORTIZATION_TABLE_ROWS = {ROWS_WHOLE_TERM, EXTRAS_NONE, ARITHMETIC_WORKSHEET,
                                              RATES_OF_WORKSHEET};
// The loan alone: no rate change and no extra.
constexpr RowRules UNCHANGED_ROWS = {ROWS_UNTIL_PAID, EXTRAS_NONE, ARITHMETIC_WORKSHEET,
                                     RATES_OF_WORKSHEET};
// The loan as scheduled: its rate changes, no extra.
constexpr RowRules SCHEDULED_ROWS = {ROWS_UNTIL_PAID, EXTRAS_NONE, ARITHMETIC_WORKSHEET,
                                     RATES_OF_PLAN};
constexpr RowRules PLANNED_ROWS = {ROWS_UNTIL_PAID, EXTRAS_OF_PLAN, ARITHMETIC_WORKSHEET,
                                   RATES_OF_PLAN};

// The plan's rows, as scheduled (EXTRAS_NONE) or with its extras, with its
// rate changes or (RATES_OF_WORKSHEET) the loan's own rate, in the plan's
// arithmetic.
RowRules plan_row_rules(const PrepaymentPlan& plan, RowExtras extras,
                        RowRates rates = RATES_OF_PLAN);

// An amount of a row as its arithmetic holds it: a stored float, or whole
// cents, which are printed from the integer.
struct RowAmount {
    float stored;  // the worksheet's arithmetic
    Cents cents;   // whole cents
    bool in_cents;
};

inline RowAmount stored_amount(float stored) { return {stored, 0, false}; }
inline RowAmount cents_amount(Cents cents) { return {0, cents, true}; }

// The amount as a number, for a chart's scale; printers format the amount
// itself (two decimals of the float, or the cents as they are).
inline double amount_value(RowAmount amount) {
    return amount.in_cents ? static_cast<double>(amount.cents) / 100
                           : static_cast<double>(amount.stored);
}

// An amount with two decimals: the stored float as "%.2f" prints it, or
// whole cents from the integer itself.
struct AmountText {
    char text[32];
};
AmountText amount_text(RowAmount amount);

// One row, each amount as stored.
struct ScheduleRow {
    int payment_number;  // from 1; an int, so that 32767 is reached without wrapping
    // The monthly payment, or what the row that pays the loan off pays; on
    // the balloon's row the monthly payment and the balance it settles.
    RowAmount payment;
    RowAmount extra;
    RowAmount principal;
    RowAmount interest;
    RowAmount balance;
    bool balloon;       // the balloon's row: payment and principal hold the balance settled
    float annual_rate;  // the rate of the row's interest
};

// The payment at which the balloon falls due, the worksheet's count of its
// steps: the smallest whole number not below balloon_years × 12, formed in
// extended precision. 0 when there is no balloon or it falls due with the
// term's last payment or later.
int balloon_payment_number(const LoanWorksheet& ws);

// The running state of one pass over the rows: a screen, a file or a CSV
// writer pages through them without keeping them. A copy taken at a page's
// start serves to show that page again.
struct RowWalk {
    const Analysis* analysis;
    RowRules rules;
    float balance;  // after the last row given; the amount financed before the first
    float payment;  // the monthly payment in force
    int next_payment;
    int balloon_payment;  // from balloon_payment_number where the rules end there; else 0
    bool ended;           // no row is left
    float annual_rate;    // in force for the next row
    // A change taken while the payment is kept: the rows run on past the
    // term until the balance is 0, but never past row_limit, the last
    // payment whose due date a MonthIndex holds.
    bool past_term;
    int row_limit;
    // The first change whose interest the payment does not cover, the
    // payment kept or the one worked out again: its payment number (0 for
    // none), that payment and the interest. The walk ends before that row.
    int uncovered_payment;
    RowAmount uncovered_by;
    RowAmount uncovered_interest;
    // The next payment a rate change of the plan names, so that a row
    // without one looks at none of them.
    int next_change;
    CentsWalk cents;  // the walk in whole cents, under ARITHMETIC_WHOLE_CENTS
};

// The monthly payment in force, in the walk's arithmetic.
RowAmount payment_in_force(const RowWalk& walk);

// The monthly payment and the first month's interest on the amount financed
// in whole cents, the amounts as the screen shows them. False, with both
// set, where the payment is not above that interest (one the worksheet found
// above it in single precision): in cents the balance would never fall, and
// the loan has no rows in cents though it has a schedule; so where the
// payment shows as 0.00. True for a loan without a schedule, one whose
// amount financed shows as 0.00 or one whose amounts cents cannot hold,
// both then 0.
bool cents_payment_covers(const LoanWorksheet& ws, Cents& payment, Cents& interest);

// A walk from the first row; one without a schedule has ended already.
RowWalk start_rows(const Analysis& analysis, RowRules rules);

// The next row, and the walk moves on. False once the walk has ended.
bool next_row(RowWalk& walk, ScheduleRow& row);

// True when the walk ran into row_limit with the loan not paid off.
bool rows_hit_limit(const RowWalk& walk);

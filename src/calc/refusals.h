// Why an entry, a step of a new loan, a plan value or a command was refused:
// every check of the field rules and of the plan's, every refusal of the
// recalculation, what a typed line may fail before its rule, and the guards
// of the commands. Each has one line
// of text, shown on row 24 below the main screen.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "model/worksheet.h"

enum Refusal : std::int8_t {
    REFUSAL_NONE,  // nothing was refused

    // The typed line, before the field's rule.
    REFUSAL_NOT_A_NUMBER,
    REFUSAL_NOT_A_DATE,
    REFUSAL_BEYOND_16_BITS,  // a whole number outside -32768 to 32767
    REFUSAL_NOT_WHOLE,       // a number with a fraction where a plan takes a whole one
    REFUSAL_BEYOND_FLOAT,    // a number beyond the single-precision range
    REFUSAL_LINE_TOO_LONG,   // over 11 characters, grouping commas not counted
    REFUSAL_GROUPING,        // commas that do not group the digits in threes
    REFUSAL_TITLE_TOO_LONG,
    REFUSAL_TITLE_TOO_WIDE,
    REFUSAL_TITLE_UNPRINTABLE,
    REFUSAL_TITLE_BARE_MARK,  // begins with a combining mark

    // The checks of the field rules, in the order of the fields.
    REFUSAL_MONTH_NOT_POSITIVE,
    REFUSAL_YEAR_NOT_POSITIVE,
    REFUSAL_DATE_BEYOND,  // y × 12 + m beyond a MonthIndex
    REFUSAL_PRICE_NOT_POSITIVE,
    REFUSAL_DOWN_NEGATIVE,
    REFUSAL_DOWN_ABOVE_PRICE,
    REFUSAL_TERM_NOT_POSITIVE,
    REFUSAL_RATE_NEGATIVE,
    REFUSAL_BALLOON_AFTER_TERM,
    REFUSAL_PAID_NEGATIVE,
    REFUSAL_PAID_BEYOND_TERM,
    REFUSAL_REMAINING_NOT_ABOVE_INTEREST,
    REFUSAL_REMAINING_ABOVE_BALANCE,
    REFUSAL_INTEREST_YEAR_BEFORE,
    REFUSAL_INTEREST_YEAR_AFTER,
    REFUSAL_LAST_BEFORE_FIRST,
    REFUSAL_FINANCED_NEGATIVE,
    REFUSAL_FINANCED_ABOVE_PRICE,
    REFUSAL_PERCENT_WITHOUT_PRICE,
    REFUSAL_PERCENT_NEGATIVE,
    REFUSAL_PERCENT_ABOVE_100,
    REFUSAL_TERM_YEARS_TOO_SHORT,
    REFUSAL_PAYMENT_NOT_ABOVE_INTEREST,
    REFUSAL_PAYMENT_ABOVE_FINANCED,

    // The checks of the plan's values.
    REFUSAL_EXTRA_NEGATIVE,
    REFUSAL_EXTRA_TOO_WIDE,         // wider than the money column
    REFUSAL_PLAN_PAYMENT_MADE,      // typed: among the payments already made
    REFUSAL_PLAN_PAYMENT_BEYOND,    // typed: after the term's last payment
    REFUSAL_PLAN_PAYMENT_NOT_HELD,  // from a file: below 1 or beyond PLAN_PAYMENT_LIMIT
    REFUSAL_NOT_A_MONTH,            // a month outside 1 to 12
    REFUSAL_NOT_A_RULE,             // a payment rule other than 1 or 2
    REFUSAL_CHANGE_TOO_EARLY,       // a rate change's payment number 1 or below 0
    REFUSAL_CHANGE_BEYOND,          // typed: a rate change after the term's last payment
    REFUSAL_NO_CHANGE_PAYMENT,      // either of the two above, for a loan of one payment
    REFUSAL_CHANGE_RATE_NEGATIVE,
    REFUSAL_CHANGE_RATE_TOO_WIDE,  // wider than the rate column
    REFUSAL_NOT_AN_ARITHMETIC,     // neither w(orksheet) nor c(ents)

    // The checks of the costs' rules.
    REFUSAL_COST_NEGATIVE,
    REFUSAL_COST_TOO_WIDE,  // wider than the money column
    REFUSAL_PERCENTAGE_NEGATIVE,
    REFUSAL_PERCENTAGE_ABOVE_100,
    REFUSAL_NOT_A_CLOSING_DATE,  // no M-D-YYYY
    REFUSAL_NO_SUCH_DAY,         // a day the calendar has not, or beyond 2730
    REFUSAL_CLOSING_NOT_BEFORE,  // typed: a closing on or after the first payment
    REFUSAL_NOT_A_DAY_COUNT,     // neither 365 nor 360

    // The recalculation's refusals.
    REFUSAL_LAST_PAYMENT_BEYOND,  // last_payment beyond a MonthIndex
    REFUSAL_TERM_BEYOND,          // term_months beyond 16 bits
    REFUSAL_NO_PAYMENT_LEFT,      // a term of 0 months or fewer
    REFUSAL_SCHEDULE_TOO_LONG,    // first to last payment over COUNT_LIMIT months
    REFUSAL_BALLOON_TOO_LONG,     // balloon_years × 12 over COUNT_LIMIT
    REFUSAL_TOO_WIDE,             // a result wider than its column on the screen
    REFUSAL_NOT_FINITE,           // a result beyond the single-precision range

    // The guards of the commands.
    REFUSAL_NOTHING_TO_AMORTIZE,
    REFUSAL_NOTHING_TO_GRAPH,
    REFUSAL_NOTHING_TO_PLAN,
    REFUSAL_NOTHING_TO_COST,
    REFUSAL_NOTHING_TO_COMPARE,

    // The comparison page's.
    REFUSAL_REFINANCE_NOTHING_OWED,  // no balance left after the payments made
    REFUSAL_REFINANCE_RATE,          // below 0 or wider than the rate column
    REFUSAL_REFINANCE_TERM,          // below 1 month
    REFUSAL_REFINANCE_COSTS,         // below 0 or wider than the money column
    REFUSAL_REFINANCE_TOO_LATE,      // its last payment past the dates a worksheet holds
    REFUSAL_REFINANCE_NOT_FITTING,   // the new worksheet's figures do not fit its screen
    REFUSAL_NOT_PAID_OR_FINANCED,    // neither p nor f
    REFUSAL_HORIZON,                 // not 1 to HORIZON_YEARS_LIMIT years
    REFUSAL_NO_SUCH_COLUMN,          // a column to remove that the page does not show
    REFUSAL_PAGE_FULL,               // every file column taken
    REFUSAL_NOTHING_TO_REMOVE,       // only the worksheet's column
    REFUSAL_NO_REFINANCE,            // nothing to save

    REFUSAL_COUNT
};

// What a reason shows besides its words, formatted as the screen shows it.
enum ReasonFigure : std::int8_t {
    FIGURE_NONE,
    FIGURE_REPLY,              // "%s": the line as typed
    FIGURE_PRICE,              // "%.2f": purchase_price
    FIGURE_TERM_YEARS,         // "%.2f": term_years
    FIGURE_TERM_MONTHS,        // "%d": term_months
    FIGURE_INTEREST,           // "%.2f": the month's interest on remaining_balance
    FIGURE_REMAINING_BALANCE,  // "%.2f": remaining_balance
    FIGURE_FINANCED,           // "%.2f": amount_financed
    FIGURE_LOAN_YEARS,         // "%d", "%d": the years of the first and last payment
    FIGURE_FIRST_PAYMENT,      // "%d-%d": month and year of first_payment
    FIGURE_LAST_MONTH_INDEX,   // "%d-%d": the last date a MonthIndex holds
    FIGURE_COUNT_LIMIT,        // "%d": the most months a count holds
    FIGURE_PLAN_PAYMENTS,      // "%d", "%d": the first and last payment a plan value may name
    FIGURE_CHANGE_PAYMENTS,    // "%d": the last payment a rate change may name; a loan of one
                               // payment is given REFUSAL_NO_CHANGE_PAYMENT's line instead
};

struct RefusalReason {
    Refusal refusal;
    const char* format;  // printf's, with the conversions its figure takes
    ReasonFigure figure;
};

// The reason of `refusal`, from the table of every refusal's line.
const RefusalReason& refusal_reason(Refusal refusal);

// Writes the reason of `refusal` into `out`, its figure taken from `ws` or
// `reply`. An empty text for REFUSAL_NONE.
void format_refusal(char* out, std::size_t capacity, Refusal refusal, const LoanWorksheet& ws,
                    std::string_view reply);

// Why an entry, a step of a new loan or a command was refused: every check
// of the field rules, every refusal of the recalculation, what a typed line
// may fail before its rule, and the guards of the commands. Each has one line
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
    REFUSAL_NOTHING_TO_COMPARE,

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

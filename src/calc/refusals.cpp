/*
 * Turns a Refusal into the one line of text shown for it. Each refusal has a row in a constant
 * table, holding a printf-style format and the kind of figure that format prints; a second table
 * lists the conversions each kind takes. The two are compared during compilation, so a row out of
 * place or a format that disagrees with its figure stops the build. At run time refusal_reason
 * finds the row by index, and format_refusal works out the figure from the worksheet, the reply or
 * a fixed limit and writes the finished text into the caller's buffer.
 */
#include "calc/refusals.h"

#include <string>

#include "calc/loan_math.h"
#include "calc/prepayment_plan.h"
#include "model/number_format.h"

namespace {

// One line for every refusal, in the order of the enumeration. The texts end
// by column 75 with their figures as the screen shows them.
constexpr RefusalReason REFUSAL_REASONS[] = {
    {REFUSAL_NONE, "", FIGURE_NONE},

    {REFUSAL_NOT_A_NUMBER, "Not a number: %s", FIGURE_REPLY},
    {REFUSAL_NOT_A_DATE, "Not a date as month-year: %s", FIGURE_REPLY},
    {REFUSAL_BEYOND_16_BITS, "Not a whole number from -32768 to 32767: %s", FIGURE_REPLY},
    {REFUSAL_NOT_WHOLE, "Not a whole number: %s", FIGURE_REPLY},
    {REFUSAL_BEYOND_FLOAT, "Too large a number: %s", FIGURE_REPLY},
    {REFUSAL_LINE_TOO_LONG, "At most 11 characters", FIGURE_NONE},
    {REFUSAL_GROUPING, "Commas must group the digits in threes", FIGURE_NONE},
    {REFUSAL_TITLE_TOO_LONG, "At most 10 characters", FIGURE_NONE},
    {REFUSAL_TITLE_TOO_WIDE, "At most 10 columns wide", FIGURE_NONE},
    {REFUSAL_TITLE_UNPRINTABLE, "Only printable characters can make a title", FIGURE_NONE},
    {REFUSAL_TITLE_BARE_MARK, "A title cannot begin with a combining mark", FIGURE_NONE},

    {REFUSAL_MONTH_NOT_POSITIVE, "The month must be 1 or more", FIGURE_NONE},
    {REFUSAL_YEAR_NOT_POSITIVE, "The year must be 1 or more", FIGURE_NONE},
    {REFUSAL_DATE_BEYOND, "The date must be %d-%d or earlier", FIGURE_LAST_MONTH_INDEX},
    {REFUSAL_PRICE_NOT_POSITIVE, "The purchase price must be above 0.00", FIGURE_NONE},
    {REFUSAL_DOWN_NEGATIVE, "The down payment cannot be below 0.00", FIGURE_NONE},
    {REFUSAL_DOWN_ABOVE_PRICE, "The down payment cannot be above the purchase price of %.2f",
     FIGURE_PRICE},
    {REFUSAL_TERM_NOT_POSITIVE, "The term must be at least 1 month", FIGURE_NONE},
    {REFUSAL_RATE_NEGATIVE, "The rate cannot be below 0.00", FIGURE_NONE},
    {REFUSAL_BALLOON_AFTER_TERM, "The balloon cannot be later than the term of %.2f years",
     FIGURE_TERM_YEARS},
    {REFUSAL_PAID_NEGATIVE, "The payments paid cannot be fewer than 0", FIGURE_NONE},
    {REFUSAL_PAID_BEYOND_TERM, "The payments paid cannot be more than the term of %d months",
     FIGURE_TERM_MONTHS},
    {REFUSAL_REMAINING_NOT_ABOVE_INTEREST, "The payment must be above the month's interest of %.2f",
     FIGURE_INTEREST},
    {REFUSAL_REMAINING_ABOVE_BALANCE, "The payment cannot be above the remaining balance of %.2f",
     FIGURE_REMAINING_BALANCE},
    {REFUSAL_INTEREST_YEAR_BEFORE, "The interest year must be from %d to %d", FIGURE_LOAN_YEARS},
    {REFUSAL_INTEREST_YEAR_AFTER, "The interest year must be from %d to %d", FIGURE_LOAN_YEARS},
    {REFUSAL_LAST_BEFORE_FIRST, "The last payment cannot be before the first, %d-%d",
     FIGURE_FIRST_PAYMENT},
    {REFUSAL_FINANCED_NEGATIVE, "The amount financed cannot be below 0.00", FIGURE_NONE},
    {REFUSAL_FINANCED_ABOVE_PRICE, "The amount financed cannot be above the purchase price of %.2f",
     FIGURE_PRICE},
    {REFUSAL_PERCENT_WITHOUT_PRICE, "A percentage down needs a purchase price first", FIGURE_NONE},
    {REFUSAL_PERCENT_NEGATIVE, "The percentage down cannot be below 0.00", FIGURE_NONE},
    {REFUSAL_PERCENT_ABOVE_100, "The percentage down cannot be above 100.00", FIGURE_NONE},
    {REFUSAL_TERM_YEARS_TOO_SHORT, "The term must be longer than 0.08 years", FIGURE_NONE},
    {REFUSAL_PAYMENT_NOT_ABOVE_INTEREST, "The payment must be above the month's interest of %.2f",
     FIGURE_INTEREST},
    {REFUSAL_PAYMENT_ABOVE_FINANCED, "The payment cannot be above the amount financed of %.2f",
     FIGURE_FINANCED},

    {REFUSAL_EXTRA_NEGATIVE, "An extra payment cannot be negative.", FIGURE_NONE},
    {REFUSAL_EXTRA_TOO_WIDE, "An extra payment must fit its column: at most 9999999.00.",
     FIGURE_NONE},
    {REFUSAL_PLAN_PAYMENT_MADE, "The payment number must be %d to %d.", FIGURE_PLAN_PAYMENTS},
    {REFUSAL_PLAN_PAYMENT_BEYOND, "The payment number must be %d to %d.", FIGURE_PLAN_PAYMENTS},
    {REFUSAL_PLAN_PAYMENT_NOT_HELD, "The payment number must be %d to %d.", FIGURE_PLAN_PAYMENTS},
    {REFUSAL_NOT_A_MONTH, "The month must be 1 to 12.", FIGURE_NONE},
    {REFUSAL_NOT_A_RULE, "Enter 1 to re-amortize or 2 to keep the payment.", FIGURE_NONE},
    {REFUSAL_CHANGE_TOO_EARLY, "A rate change's payment number must be 2 to %d, or 0 for none.",
     FIGURE_CHANGE_PAYMENTS},
    {REFUSAL_CHANGE_BEYOND, "A rate change's payment number must be 2 to %d, or 0 for none.",
     FIGURE_CHANGE_PAYMENTS},
    {REFUSAL_NO_CHANGE_PAYMENT, "A loan of one payment has no payment for a rate change.",
     FIGURE_NONE},
    {REFUSAL_CHANGE_RATE_NEGATIVE, "A rate cannot be negative.", FIGURE_NONE},
    {REFUSAL_CHANGE_RATE_TOO_WIDE, "A rate must fit its column: at most 9999999.00.", FIGURE_NONE},
    {REFUSAL_NOT_AN_ARITHMETIC, "Type u for unrounded or c for whole cents, to the cent.",
     FIGURE_NONE},

    {REFUSAL_COST_NEGATIVE, "A cost cannot be negative.", FIGURE_NONE},
    {REFUSAL_COST_TOO_WIDE, "A cost must fit its column: at most 9999999.00.", FIGURE_NONE},
    {REFUSAL_PERCENTAGE_NEGATIVE, "A percentage cannot be negative.", FIGURE_NONE},
    {REFUSAL_PERCENTAGE_ABOVE_100, "A percentage must be 0 to 100.", FIGURE_NONE},
    {REFUSAL_NOT_A_CLOSING_DATE, "Enter the closing date as M-D-YYYY, or 0.", FIGURE_NONE},
    {REFUSAL_NO_SUCH_DAY, "No such day: a closing date is a day of the years 1 to 2730.",
     FIGURE_NONE},
    {REFUSAL_CLOSING_NOT_BEFORE, "The closing must come before the first payment, %d-%d.",
     FIGURE_FIRST_PAYMENT},
    {REFUSAL_NOT_A_DAY_COUNT, "The days in a year are 365 or 360.", FIGURE_NONE},

    {REFUSAL_LAST_PAYMENT_BEYOND, "The last payment would fall after %d-%d",
     FIGURE_LAST_MONTH_INDEX},
    {REFUSAL_TERM_BEYOND, "The term would be longer than %d months", FIGURE_COUNT_LIMIT},
    {REFUSAL_NO_PAYMENT_LEFT, "The term would be shorter than 1 month", FIGURE_NONE},
    {REFUSAL_SCHEDULE_TOO_LONG, "The payments would run longer than %d months", FIGURE_COUNT_LIMIT},
    {REFUSAL_BALLOON_TOO_LONG, "The balloon would fall due after %d months", FIGURE_COUNT_LIMIT},
    {REFUSAL_TOO_WIDE, "A result would be too wide for its column on the screen", FIGURE_NONE},
    {REFUSAL_NOT_FINITE, "A result would be too large to work out", FIGURE_NONE},

    {REFUSAL_NOTHING_TO_AMORTIZE, "Nothing to amortize yet: n starts a new loan", FIGURE_NONE},
    {REFUSAL_NOTHING_TO_GRAPH, "Nothing to graph yet: n starts a new loan", FIGURE_NONE},
    {REFUSAL_NOTHING_TO_PLAN, "Nothing to plan yet: n starts a new loan", FIGURE_NONE},
    {REFUSAL_NOTHING_TO_COST, "Nothing to cost yet: n starts a new loan", FIGURE_NONE},
    {REFUSAL_NOTHING_TO_COMPARE, "Nothing to compare yet: n starts a new loan", FIGURE_NONE},

    {REFUSAL_REFINANCE_NOTHING_OWED, "Nothing is left owing to refinance", FIGURE_NONE},
    {REFUSAL_REFINANCE_RATE, "The new rate must be 0 or more and fit its column", FIGURE_NONE},
    {REFUSAL_REFINANCE_TERM, "The new term must be 1 month or more", FIGURE_NONE},
    {REFUSAL_REFINANCE_COSTS, "The closing costs must be 0 or more and fit their column",
     FIGURE_NONE},
    {REFUSAL_REFINANCE_TOO_LATE, "The new loan would end past the last date a worksheet holds",
     FIGURE_NONE},
    {REFUSAL_REFINANCE_NOT_FITTING, "The new loan's figures do not fit the worksheet", FIGURE_NONE},
    {REFUSAL_NOT_PAID_OR_FINANCED,
     "Enter p for costs paid up front or f for costs added to the loan", FIGURE_NONE},
    {REFUSAL_HORIZON, "The horizon must be 1 to 2731 years", FIGURE_NONE},
    {REFUSAL_NO_SUCH_COLUMN, "No such column to remove", FIGURE_NONE},
    {REFUSAL_PAGE_FULL, "The page holds 3 files: x removes one", FIGURE_NONE},
    {REFUSAL_NOTHING_TO_REMOVE, "Only the worksheet's loan is here: r reads a file", FIGURE_NONE},
    {REFUSAL_NO_REFINANCE, "No refinance to save: f types one", FIGURE_NONE},
};

// The conversions each figure passes, in order.
constexpr std::string_view FIGURE_CONVERSIONS[] = {
    "",     "%s",   "%.2f", "%.2f", "%d", "%.2f", "%.2f",
    "%.2f", "%d%d", "%d%d", "%d%d", "%d", "%d%d", "%d",
};

// True when the conversions of `format`, in order and joined, are
// `expected`: "%d-%d or earlier" takes "%d%d".
constexpr bool takes_conversions(std::string_view format, std::string_view expected) {
    // Counts the characters of `expected` already accounted for. It grows only after a match, so
    // it never passes the end of `expected` and the substr below stays in range.
    std::size_t matched = 0;
    for (std::size_t at = 0; at < format.size(); ++at) {
        if (format[at] != '%') continue;
        std::size_t end = at + 1;
        // Steps over width and precision to reach the conversion letter: in "%.2f" it passes '.'
        // and '2' and stops at 'f', so the whole "%.2f" is compared. Flags and length modifiers
        // are not stepped over: "%ld" is cut to "%l", which matches no entry of the table and
        // fails the build.
        while (end < format.size() &&
               (format[end] == '.' || (format[end] >= '0' && format[end] <= '9'))) {
            ++end;
        }
        // A '%' that ends the format gives a piece of one character, since substr stops at the end
        // of the text; it can then never complete a two-character conversion.
        std::string_view conversion = format.substr(at, end + 1 - at);
        // Once `expected` is used up, its substr is empty and differs from any conversion, so a
        // format with one conversion too many fails here. "%%" fails as well: a line of the table
        // cannot print a percent sign.
        if (expected.substr(matched, conversion.size()) != conversion) return false;
        matched += conversion.size();
        // Goes on from the conversion letter; the loop's own step then moves past it. For "%d-%d"
        // the conversions are found at 0 and 3, and `matched` goes from 2 to 4.
        at = end;
    }
    // A format with too few conversions gets this far with part of `expected` left over: "%d"
    // against "%d%d" ends with 2 of 4 matched.
    return matched == expected.size();
}

// Every refusal has its line, at its own place, and each line takes the
// conversions of its figure: none is without a reason, and none prints a
// figure it was not given.
constexpr bool every_refusal_has_its_reason() {
    // Comes first so that a missing or surplus row is caught before the rows are compared one by
    // one.
    if (std::size(REFUSAL_REASONS) != REFUSAL_COUNT) return false;
    for (std::size_t i = 0; i < std::size(REFUSAL_REASONS); ++i) {
        const RefusalReason& reason = REFUSAL_REASONS[i];
        // refusal_reason uses the refusal's value as the index, so row i must hold refusal i. A
        // refusal added to the enumeration needs its row at the same position, not at the end of
        // the table.
        if (reason.refusal != static_cast<Refusal>(i)) return false;
        // Only REFUSAL_NONE may have an empty text, as it stands for no refusal at all.
        if (i != REFUSAL_NONE && std::string_view(reason.format).empty()) return false;
        // A figure beyond the end of FIGURE_CONVERSIONS would be an out-of-range read, which a
        // constant expression may not contain, so that too is a compile error.
        if (!takes_conversions(reason.format, FIGURE_CONVERSIONS[reason.figure])) return false;
    }
    // Ties the table's length to FIGURE_CHANGE_PAYMENTS as the highest figure. A figure added
    // after it needs both a new entry in the table and its own name on this line.
    return std::size(FIGURE_CONVERSIONS) == FIGURE_CHANGE_PAYMENTS + 1;
}
// Forces the check to run in the compiler; nothing of it is left to do when the program runs.
static_assert(every_refusal_has_its_reason(), "a refusal lacks its reason, or a reason its figure");

}  // namespace

// Looks the row up by position, which the static_assert above makes valid. The reference is to the
// constant table, so it stays good for the whole run and the caller owns nothing.
const RefusalReason& refusal_reason(Refusal refusal) {
    // A value outside the enumeration gets the row of REFUSAL_NONE, an empty text, instead of
    // reading beyond the table.
    if (refusal < 0 || refusal >= REFUSAL_COUNT) return REFUSAL_REASONS[REFUSAL_NONE];
    return REFUSAL_REASONS[refusal];
}

// The formats come from the table above, checked against their figures.
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
void format_refusal(char* out, std::size_t capacity, Refusal refusal, const LoanWorksheet& ws,
                    std::string_view reply) {
    // With no room even for the terminating zero, the buffer is left untouched.
    if (capacity == 0) return;
    const RefusalReason& reason = refusal_reason(refusal);
    const char* format = reason.format;
    // The latest month a 16-bit MonthIndex can hold. Months are numbered year × 12 + month, as in
    // the walk of the interest year, so 32767 = 2730 × 12 + 7 reads as 7-2730.
    const YearMonth last_index = decode_month_index(INT16_MAX);
    // The compile-time check compares formats with FIGURE_CONVERSIONS, but it cannot see the
    // arguments passed here, and the warning for such formats is switched off. Each case must
    // therefore pass arguments of the number, type and order its entry lists. There is no default:
    // a new figure needs its own case, or nothing is written to `out`.
    switch (reason.figure) {
        case FIGURE_NONE:
            // The text goes in as an argument, not as the format, since it has no figure to fill.
            format_text(out, capacity, "%s", format);
            break;
        // The braces are needed: without them the later cases would jump past the initialization
        // of `text`, which C++ does not allow.
        case FIGURE_REPLY: {
            // A string_view need not end in a zero, which %s relies on, so the reply is copied
            // into a string that does.
            std::string text(reply);
            format_text(out, capacity, format, text.c_str());
            break;
        }
        case FIGURE_PRICE:
            // "%.2f" reads a double, so the worksheet's float members are converted explicitly
            // here and in the cases below.
            format_text(out, capacity, format, static_cast<double>(ws.purchase_price));
            break;
        case FIGURE_TERM_YEARS:
            format_text(out, capacity, format, static_cast<double>(ws.term_years));
            break;
        case FIGURE_TERM_MONTHS:
            format_text(out, capacity, format, ws.term_months);
            break;
        case FIGURE_INTEREST:
            format_text(out, capacity, format,
                        static_cast<double>(month_interest(ws.remaining_balance, ws.annual_rate)));
            break;
        case FIGURE_REMAINING_BALANCE:
            format_text(out, capacity, format, static_cast<double>(ws.remaining_balance));
            break;
        case FIGURE_FINANCED:
            format_text(out, capacity, format, static_cast<double>(ws.amount_financed));
            break;
        case FIGURE_LOAN_YEARS:
            // The same two years between which derive_results keeps the interest year, so the
            // range shown is the range it accepts.
            format_text(out, capacity, format, decode_month_index(ws.first_payment).year,
                        decode_month_index(ws.last_payment).year);
            break;
        case FIGURE_FIRST_PAYMENT: {
            const YearMonth first = decode_month_index(ws.first_payment);
            // Month before year, as dates are shown. The compile-time check sees only "%d%d" and
            // would not notice the two exchanged.
            format_text(out, capacity, format, first.month, first.year);
            break;
        }
        case FIGURE_LAST_MONTH_INDEX:
            format_text(out, capacity, format, last_index.month, last_index.year);
            break;
        case FIGURE_COUNT_LIMIT:
            format_text(out, capacity, format, COUNT_LIMIT);
            break;
        case FIGURE_PLAN_PAYMENTS:
            format_text(out, capacity, format, plan_first_payment_number(ws),
                        plan_last_payment_number(ws));
            break;
        case FIGURE_CHANGE_PAYMENTS:
            // With a last payment number of 1 the usual line would offer the impossible range "2
            // to 1", so the line of REFUSAL_NO_CHANGE_PAYMENT is shown instead, whichever refusal
            // was passed in. That line has no conversions and goes through "%s". From 2 payments
            // on the range holds at least one number.
            if (plan_last_payment_number(ws) < 2) {
                format_text(out, capacity, "%s", refusal_reason(REFUSAL_NO_CHANGE_PAYMENT).format);
            } else {
                format_text(out, capacity, format, plan_last_payment_number(ws));
            }
            break;
    }
}

// The loan worksheet: the one record of an analysis, its field ids, dates in
// whole months, marker modes and the constants of the calculations.
#pragma once

#include <cfloat>
#include <cstddef>
#include <cstdint>
#include <string_view>

// Every printed cent depends on intermediate results carried with a 64-bit
// significand; a platform whose long double is narrower would print other cents.
static_assert(LDBL_MANT_DIG == 64,
              "tallyvista needs long double with a 64-bit significand (x86 extended precision)");

using FieldId = std::int16_t;
using MonthIndex = std::int16_t;  // year * 12 + month, month 1..12
using MarkerMode = std::int16_t;

constexpr FieldId FIELD_TITLE = 0;
constexpr FieldId FIELD_FIRST_PAYMENT = 1;
constexpr FieldId FIELD_PURCHASE_PRICE = 2;
constexpr FieldId FIELD_DOWN_PAYMENT = 3;
constexpr FieldId FIELD_TERM_MONTHS = 4;
constexpr FieldId FIELD_ANNUAL_RATE = 5;
constexpr FieldId FIELD_BALLOON_YEARS = 6;
constexpr FieldId FIELD_PAYMENTS_PAID = 7;
constexpr FieldId FIELD_REMAINING_PAYMENT = 8;
constexpr FieldId FIELD_INTEREST_YEAR = 9;
constexpr FieldId FIELD_LAST_PAYMENT = 10;
constexpr FieldId FIELD_AMOUNT_FINANCED = 11;
constexpr FieldId FIELD_PERCENT_DOWN = 12;
constexpr FieldId FIELD_TERM_YEARS = 13;
constexpr FieldId FIELD_MONTHLY_PAYMENT = 14;
constexpr int FIELD_COUNT = 15;

constexpr MarkerMode MARKER_FORWARD = 0;
constexpr MarkerMode MARKER_BACKWARD = 1;
constexpr MarkerMode MARKER_LEFTRIGHT = 2;
constexpr MarkerMode MARKER_LEFTRIGHT_BACK = 3;
constexpr MarkerMode MARKER_LEFT = 4;
constexpr MarkerMode MARKER_RIGHT = 5;
constexpr MarkerMode MARKER_UP = 6;
constexpr MarkerMode MARKER_DOWN = 7;

constexpr float MONTHS_PER_YEAR = 12.0f;
constexpr float PERCENT_SCALE = 100.0f;
constexpr double MIN_TERM_YEARS = 0.08;
constexpr int TITLE_MAX_CHARS = 10;
// The title is UTF-8: ten characters of up to four bytes, shown in ten columns.
constexpr int TITLE_MAX_COLUMNS = 10;
constexpr std::size_t TITLE_MAX_BYTES = std::size_t{4} * TITLE_MAX_CHARS;

struct LoanWorksheet {
    char title[TITLE_MAX_BYTES + 1];
    MonthIndex first_payment;
    float purchase_price;
    float down_payment;
    std::int16_t term_months;
    float annual_rate;
    float balloon_years;
    std::int16_t payments_paid;
    float remaining_payment;
    std::int16_t interest_year;
    MonthIndex last_payment;
    float amount_financed;
    float percent_down;
    float term_years;
    float monthly_payment;
    // Derived only.
    float balloon_balance;
    float remaining_balance;
    std::int16_t remaining_payments;
    float interest_paid;
    float total_loan_cost;
    float total_interest;
    float total_investment;
};

struct ScreenCell {
    std::int16_t row;
    std::int16_t column;
};

struct YearMonth {
    std::int16_t year;
    std::int16_t month;
};

// A December index is month 12 of its own year, not month 0 of the next.
YearMonth decode_month_index(MonthIndex index);

// True when `text` can be a title: valid UTF-8 without control characters,
// at most TITLE_MAX_CHARS characters as a reader sees them (a base character
// with its combining marks is one), TITLE_MAX_COLUMNS columns wide and
// TITLE_MAX_BYTES long, and not beginning with a mark that has no base.
bool title_fits(std::string_view text);

// The title right-aligned in TITLE_MAX_COLUMNS columns: blanks before it by
// its display width, so that a "%10s", which counts bytes, adds none.
struct AlignedTitle {
    char text[TITLE_MAX_COLUMNS + TITLE_MAX_BYTES + 1];
};
AlignedTitle right_aligned_title(const LoanWorksheet& ws);
// Columns of a value on the main screen and in the file's worksheet block:
// "%10.2f" for the fields, "%12.2f" for the balances and totals.
constexpr int VALUE_COLUMNS = 10;
constexpr int TOTAL_COLUMNS = 12;

// Every float member of the worksheet, with the columns the main screen
// shows it in: each list of them is this one.
struct FloatMember {
    float LoanWorksheet::*member;
    const char* name;
    int columns;
};

constexpr FloatMember FLOAT_MEMBERS[] = {
    {&LoanWorksheet::purchase_price, "purchase_price", VALUE_COLUMNS},
    {&LoanWorksheet::down_payment, "down_payment", VALUE_COLUMNS},
    {&LoanWorksheet::annual_rate, "annual_rate", VALUE_COLUMNS},
    {&LoanWorksheet::balloon_years, "balloon_years", VALUE_COLUMNS},
    {&LoanWorksheet::remaining_payment, "remaining_payment", VALUE_COLUMNS},
    {&LoanWorksheet::amount_financed, "amount_financed", VALUE_COLUMNS},
    {&LoanWorksheet::percent_down, "percent_down", VALUE_COLUMNS},
    {&LoanWorksheet::term_years, "term_years", VALUE_COLUMNS},
    {&LoanWorksheet::monthly_payment, "monthly_payment", VALUE_COLUMNS},
    {&LoanWorksheet::balloon_balance, "balloon_balance", TOTAL_COLUMNS},
    {&LoanWorksheet::remaining_balance, "remaining_balance", TOTAL_COLUMNS},
    {&LoanWorksheet::interest_paid, "interest_paid", TOTAL_COLUMNS},
    {&LoanWorksheet::total_loan_cost, "total_loan_cost", TOTAL_COLUMNS},
    {&LoanWorksheet::total_interest, "total_interest", TOTAL_COLUMNS},
    {&LoanWorksheet::total_investment, "total_investment", TOTAL_COLUMNS},
};

// The 16-bit members: counts, dates and the interest year.
struct CountMember {
    std::int16_t LoanWorksheet::*member;
    const char* name;
};

constexpr CountMember COUNT_MEMBERS[] = {
    {&LoanWorksheet::first_payment, "first_payment"},
    {&LoanWorksheet::term_months, "term_months"},
    {&LoanWorksheet::payments_paid, "payments_paid"},
    {&LoanWorksheet::interest_year, "interest_year"},
    {&LoanWorksheet::last_payment, "last_payment"},
    {&LoanWorksheet::remaining_payments, "remaining_payments"},
};

// True when `value` printed with two decimals takes at most `columns`
// characters (10 or 12), so that it stands in its column and pushes nothing
// aside. Not finite values never fit.
bool fits_columns(float value, int columns);

// True when every value of the main screen fits its column. The 16-bit counts
// and dates always do.
bool worksheet_fits_screen(const LoanWorksheet& ws);

// Program-start values of every member but the title.
void reset_worksheet(LoanWorksheet& ws);

// First payment in the month after (year, month), and what follows from it.
void apply_clock_defaults(LoanWorksheet& ws, int year, int month);

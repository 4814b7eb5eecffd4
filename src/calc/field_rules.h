// The field rules: what each field takes of a converted value, checked and
// stored the same way whether it was typed or read from a file.
#pragma once

#include <cstdint>

#include "calc/refusals.h"
#include "model/worksheet.h"

// How a field's value is read from text, and so how it is shown.
enum ScanForm : std::uint8_t {
    SCAN_LINE,     // the title: the line itself; shown with "%s"
    SCAN_DATE,     // "%d-%d": month, then year; shown the same way
    SCAN_FLOAT,    // "%f"; shown with "%.2f"
    SCAN_INTEGER,  // "%d", 16 bits; shown the same way
};

// What a check compares the value with: a constant or a member of the
// worksheet, or a figure worked out from it.
enum CheckBound : std::int8_t {
    BOUND_ZERO,
    BOUND_PRICE,              // purchase_price
    BOUND_TERM_YEARS,         // term_years
    BOUND_TERM_MONTHS,        // term_months
    BOUND_MONTH_INTEREST,     // the month's interest on remaining_balance, unrounded
    BOUND_REMAINING_BALANCE,  // remaining_balance
    BOUND_FIRST_YEAR,         // the year of first_payment
    BOUND_LAST_YEAR,          // the year of last_payment
    BOUND_FIRST_PAYMENT,      // first_payment, a MonthIndex
    BOUND_FINANCED,           // amount_financed
    BOUND_PERCENT_SCALE,      // 100
    BOUND_MIN_TERM_YEARS,     // 0.08 in double precision
};

// How the value must stand to its bound to pass; CHECK_PRICE_SET passes
// where the worksheet has a purchase price, whatever the value.
enum CheckComparison : std::int8_t {
    CHECK_NONE,  // no check: the end of a field's checks
    CHECK_ABOVE,
    CHECK_AT_LEAST,
    CHECK_AT_MOST,
    CHECK_PRICE_SET,
};

struct FieldCheck {
    CheckComparison comparison;
    CheckBound bound;
    Refusal refusal;  // given when the check fails
};

// What an entry changes besides its member, before the checks: a down
// payment or an amount financed sets the price from the other where the
// price cannot hold them; the change stays when a check then fails.
enum FieldAdjustment : std::int8_t {
    ADJUST_NONE,
    ADJUST_PRICE_FROM_FINANCED,  // with no price: the entry plus amount_financed
    ADJUST_PRICE_FROM_DOWN,      // with a price not above the entry: it plus down_payment
};

constexpr int FIELD_CHECK_CAPACITY = 3;

// One editable field of the worksheet: its member and the form it is read
// in, its prompt (printf's, one conversion for its value, as its form shows
// it), its checks in order, and where the analysis file holds it: on its
// line of the worksheet block (`in_block`), among the saved values
// (`saved`). Its label, its marker's cell and its line in the file are its
// item of WORKSHEET_LAYOUT, found by layout_item_of.
struct WorksheetField {
    FieldId id;
    ScanForm form;
    float LoanWorksheet::*real;          // the member of a SCAN_FLOAT field
    std::int16_t LoanWorksheet::*whole;  // the member of a SCAN_INTEGER or SCAN_DATE field
    const char* prompt;
    FieldAdjustment adjustment;
    FieldCheck checks[FIELD_CHECK_CAPACITY];
    bool in_block;
    bool saved;
};

// By FieldId.
inline constexpr WorksheetField WORKSHEET_FIELDS[FIELD_COUNT] = {
    {FIELD_TITLE,
     SCAN_LINE,
     nullptr,
     nullptr,
     "Enter analysis title (10 char max) (%s) : ",
     ADJUST_NONE,
     {},
     false,
     false},
    {FIELD_FIRST_PAYMENT,
     SCAN_DATE,
     nullptr,
     &LoanWorksheet::first_payment,
     "Enter first payment date (%d-%d) : ",
     ADJUST_NONE,
     {},
     true,
     true},
    {FIELD_PURCHASE_PRICE,
     SCAN_FLOAT,
     &LoanWorksheet::purchase_price,
     nullptr,
     "Enter purchase price (af + dp) (%.2f) : ",
     ADJUST_NONE,
     {{CHECK_ABOVE, BOUND_ZERO, REFUSAL_PRICE_NOT_POSITIVE}},
     true,
     true},
    {FIELD_DOWN_PAYMENT,
     SCAN_FLOAT,
     &LoanWorksheet::down_payment,
     nullptr,
     "Enter down payment (%.2f) : ",
     ADJUST_PRICE_FROM_FINANCED,
     {{CHECK_AT_LEAST, BOUND_ZERO, REFUSAL_DOWN_NEGATIVE},
      {CHECK_AT_MOST, BOUND_PRICE, REFUSAL_DOWN_ABOVE_PRICE}},
     true,
     true},
    {FIELD_TERM_MONTHS,
     SCAN_INTEGER,
     nullptr,
     &LoanWorksheet::term_months,
     "Enter the length of loan in months (%d) : ",
     ADJUST_NONE,
     {{CHECK_ABOVE, BOUND_ZERO, REFUSAL_TERM_NOT_POSITIVE}},
     true,
     true},
    {FIELD_ANNUAL_RATE,
     SCAN_FLOAT,
     &LoanWorksheet::annual_rate,
     nullptr,
     "Enter annual interest percentage rate (%.2f) : ",
     ADJUST_NONE,
     {{CHECK_AT_LEAST, BOUND_ZERO, REFUSAL_RATE_NEGATIVE}},
     true,
     true},
    {FIELD_BALLOON_YEARS,
     SCAN_FLOAT,
     &LoanWorksheet::balloon_years,
     nullptr,
     "Enter balloon due in years (%.2f) : ",
     ADJUST_NONE,
     {{CHECK_AT_MOST, BOUND_TERM_YEARS, REFUSAL_BALLOON_AFTER_TERM}},
     true,
     true},
    {FIELD_PAYMENTS_PAID,
     SCAN_INTEGER,
     nullptr,
     &LoanWorksheet::payments_paid,
     "Enter total number of payments paid (%d) : ",
     ADJUST_NONE,
     {{CHECK_AT_LEAST, BOUND_ZERO, REFUSAL_PAID_NEGATIVE},
      {CHECK_AT_MOST, BOUND_TERM_MONTHS, REFUSAL_PAID_BEYOND_TERM}},
     true,
     true},
    // The typed payment against the unrounded interest: an entry equal to
    // the interest in single precision may still lie above it.
    {FIELD_REMAINING_PAYMENT,
     SCAN_FLOAT,
     &LoanWorksheet::remaining_payment,
     nullptr,
     "Enter remaining monthly payment amount (%.2f) : ",
     ADJUST_NONE,
     {{CHECK_ABOVE, BOUND_MONTH_INTEREST, REFUSAL_REMAINING_NOT_ABOVE_INTEREST},
      {CHECK_AT_MOST, BOUND_REMAINING_BALANCE, REFUSAL_REMAINING_ABOVE_BALANCE}},
     true,
     true},
    {FIELD_INTEREST_YEAR,
     SCAN_INTEGER,
     nullptr,
     &LoanWorksheet::interest_year,
     "Enter loan year to calculate interest (%d) : ",
     ADJUST_NONE,
     {{CHECK_AT_LEAST, BOUND_FIRST_YEAR, REFUSAL_INTEREST_YEAR_BEFORE},
      {CHECK_AT_MOST, BOUND_LAST_YEAR, REFUSAL_INTEREST_YEAR_AFTER}},
     true,
     true},
    {FIELD_LAST_PAYMENT,
     SCAN_DATE,
     nullptr,
     &LoanWorksheet::last_payment,
     "Enter last payment date (%d-%d) : ",
     ADJUST_NONE,
     {{CHECK_AT_LEAST, BOUND_FIRST_PAYMENT, REFUSAL_LAST_BEFORE_FIRST}},
     false,
     false},
    {FIELD_AMOUNT_FINANCED,
     SCAN_FLOAT,
     &LoanWorksheet::amount_financed,
     nullptr,
     "Enter amount to finance. (%.2f) : ",
     ADJUST_PRICE_FROM_DOWN,
     {{CHECK_AT_LEAST, BOUND_ZERO, REFUSAL_FINANCED_NEGATIVE},
      {CHECK_AT_MOST, BOUND_PRICE, REFUSAL_FINANCED_ABOVE_PRICE}},
     false,
     true},
    {FIELD_PERCENT_DOWN,
     SCAN_FLOAT,
     &LoanWorksheet::percent_down,
     nullptr,
     "Enter down payment percentage of purchase price (%.2f) : ",
     ADJUST_NONE,
     {{CHECK_PRICE_SET, BOUND_ZERO, REFUSAL_PERCENT_WITHOUT_PRICE},
      {CHECK_AT_LEAST, BOUND_ZERO, REFUSAL_PERCENT_NEGATIVE},
      {CHECK_AT_MOST, BOUND_PERCENT_SCALE, REFUSAL_PERCENT_ABOVE_100}},
     false,
     true},
    // Single-precision 0.08 lies below the double 0.08 and so fails.
    {FIELD_TERM_YEARS,
     SCAN_FLOAT,
     &LoanWorksheet::term_years,
     nullptr,
     "Enter the length of loan in years (%.2f) : ",
     ADJUST_NONE,
     {{CHECK_ABOVE, BOUND_MIN_TERM_YEARS, REFUSAL_TERM_YEARS_TOO_SHORT}},
     false,
     true},
    // The bound is the interest on the remaining balance, even though the
    // payment is for the whole amount financed.
    {FIELD_MONTHLY_PAYMENT,
     SCAN_FLOAT,
     &LoanWorksheet::monthly_payment,
     nullptr,
     "Enter monthly payment for loan. (%.2f) : ",
     ADJUST_NONE,
     {{CHECK_ABOVE, BOUND_MONTH_INTEREST, REFUSAL_PAYMENT_NOT_ABOVE_INTEREST},
      {CHECK_AT_MOST, BOUND_FINANCED, REFUSAL_PAYMENT_ABOVE_FINANCED}},
     false,
     false},
};

// A value converted for a field: `x` for the "%f" fields, `n` for the "%d"
// fields, `month` and `year` for the two dates.
struct FieldValue {
    float x = 0;
    std::int16_t n = 0;
    std::int16_t month = 0;
    std::int16_t year = 0;
};

enum ValueSource : std::int8_t {
    VALUE_TYPED,      // typed at the field's prompt
    VALUE_FROM_FILE,  // read from an analysis file, where it was written with two decimals
    VALUE_SAVED,      // read from a file's saved values, at full precision: the file's
                      // rules, but taken as it stands
};

// The field's rule on a converted value: its adjustment, its checks in order,
// and the store. Returns true when the value was stored. An adjustment (the
// price set from a down payment or an amount financed) is made before the
// checks and stays when a check then fails. A value from a file passes where
// the same value typed would, and also where it is what the file holds for a
// worksheet the program itself keeps: 0.00 for no price or no remaining
// payment, a balloon that two decimals show as the term (it is the term), and
// a remaining payment above a remaining balance that has fallen since it was
// typed.
// A value of −0 is stored as 0.
[[nodiscard]] bool apply_field_rule(LoanWorksheet& ws, FieldId field, const FieldValue& value,
                                    ValueSource source);

// The same rule, saying which check refused the value: REFUSAL_NONE when it
// was stored.
[[nodiscard]] Refusal take_field_value(LoanWorksheet& ws, FieldId field, const FieldValue& value,
                                       ValueSource source);

// The rule for a saved value of a member the nine input values do not fix
// (FIELD_AMOUNT_FINANCED, FIELD_PERCENT_DOWN, FIELD_TERM_YEARS): the
// worksheet can hold it beside them only where typing it gives the values
// read, a term in years whose months are the term read, an amount financed
// or a percentage down that gives the down payment read.
[[nodiscard]] bool saved_member_follows(const LoanWorksheet& ws, FieldId field, float x);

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

struct FieldMember {
    ScanForm form;
    float LoanWorksheet::*real;          // the member of a SCAN_FLOAT field
    std::int16_t LoanWorksheet::*whole;  // the member of a SCAN_INTEGER or SCAN_DATE field
};

// By FieldId.
constexpr FieldMember FIELD_MEMBERS[FIELD_COUNT] = {
    {SCAN_LINE, nullptr, nullptr},
    {SCAN_DATE, nullptr, &LoanWorksheet::first_payment},
    {SCAN_FLOAT, &LoanWorksheet::purchase_price, nullptr},
    {SCAN_FLOAT, &LoanWorksheet::down_payment, nullptr},
    {SCAN_INTEGER, nullptr, &LoanWorksheet::term_months},
    {SCAN_FLOAT, &LoanWorksheet::annual_rate, nullptr},
    {SCAN_FLOAT, &LoanWorksheet::balloon_years, nullptr},
    {SCAN_INTEGER, nullptr, &LoanWorksheet::payments_paid},
    {SCAN_FLOAT, &LoanWorksheet::remaining_payment, nullptr},
    {SCAN_INTEGER, nullptr, &LoanWorksheet::interest_year},
    {SCAN_DATE, nullptr, &LoanWorksheet::last_payment},
    {SCAN_FLOAT, &LoanWorksheet::amount_financed, nullptr},
    {SCAN_FLOAT, &LoanWorksheet::percent_down, nullptr},
    {SCAN_FLOAT, &LoanWorksheet::term_years, nullptr},
    {SCAN_FLOAT, &LoanWorksheet::monthly_payment, nullptr},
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

// The field editor: prompts for, converts, checks and stores one field.
#pragma once

#include <cstdint>
#include <string_view>

#include "model/worksheet.h"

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
[[nodiscard]] bool apply_field_rule(LoanWorksheet& ws, FieldId field, const FieldValue& value,
                                    ValueSource source);

// Converts and checks one typed line for `field` and stores it when every
// check passes and its recalculation would be taken. Returns true when a
// value was stored. An adjustment stands only where its recalculation would
// be taken too.
[[nodiscard]] bool enter_field_value(LoanWorksheet& ws, FieldId field, std::string_view line);

// Shows the field's prompt in the prompt area, reads one line and enters it.
void edit_field(LoanWorksheet& ws, FieldId field);

// The six prompts of a new loan, each of fields 1 to 5 followed by its recalculation.
void enter_new_loan(LoanWorksheet& ws);

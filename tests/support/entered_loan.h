// The one way the tests build a loan as a user enters it: each value stored
// in its field, then that field's recalculation, in the order given, so that
// the worksheet is one the program itself can hold. For the tests of calc
// and the layers above it.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>

#include "calc/field_rules.h"
#include "calc/recalculate.h"
#include "model/worksheet.h"

namespace test_support {

// A value for one field: a float for a float field, a whole number for a
// count, a year or a month index.
struct EnteredValue {
    EnteredValue(FieldId field_entered, float x) : field(field_entered), value(x) {}
    EnteredValue(FieldId field_entered, int n)
        : field(field_entered), value(static_cast<float>(n)) {}
    FieldId field;
    float value;  // exact for every whole number a 16-bit member holds
};

inline LoanWorksheet entered_loan(const char* title, std::initializer_list<EnteredValue> values) {
    LoanWorksheet ws{};
    reset_worksheet(ws);
    std::strcpy(ws.title, title);
    for (const EnteredValue& entered : values) {
        const WorksheetField& member = WORKSHEET_FIELDS[entered.field];
        if (member.real != nullptr) {
            ws.*member.real = entered.value;
        } else {
            ws.*member.whole = static_cast<std::int16_t>(entered.value);
        }
        EXPECT_TRUE(recalculate(ws, entered.field)) << "field " << entered.field;
    }
    return ws;
}

}  // namespace test_support

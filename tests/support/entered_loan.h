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

// The typed loans the tests share, each defined here once.

// 1000 at 12 % over three months from January 2027, titled "car".
inline LoanWorksheet short_car_loan() {
    return entered_loan("car", {{FIELD_FIRST_PAYMENT, 2027 * 12 + 1},
                                {FIELD_PURCHASE_PRICE, 1000},
                                {FIELD_TERM_MONTHS, 3},
                                {FIELD_ANNUAL_RATE, 12}});
}

// The 30-year house loan: 250,000 with 50,000 down at 6.5 % over 360 months
// from January 2027, 1264.14 a month, titled "house"; with `balloon_years`
// above 0, a balloon then.
inline LoanWorksheet house_loan(float balloon_years = 0) {
    LoanWorksheet ws = entered_loan("house", {{FIELD_FIRST_PAYMENT, 2027 * 12 + 1},
                                              {FIELD_PURCHASE_PRICE, 250000},
                                              {FIELD_DOWN_PAYMENT, 50000},
                                              {FIELD_TERM_MONTHS, 360},
                                              {FIELD_ANNUAL_RATE, 6.5f}});
    if (balloon_years > 0) {
        ws.balloon_years = balloon_years;
        EXPECT_TRUE(recalculate(ws, FIELD_BALLOON_YEARS));
    }
    return ws;
}

}  // namespace test_support

// The small loan the command-line tests save with the program's own writer:
// 1000 over three months at 12 % from January 2027, titled "car".
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "calc/recalculate.h"
#include "model/worksheet.h"

namespace app_test {

// Each value goes through the recalculation as if typed in its field.
inline LoanWorksheet short_loan() {
    LoanWorksheet ws{};
    reset_worksheet(ws);
    std::strcpy(ws.title, "car");
    ws.first_payment = 2027 * 12 + 1;
    EXPECT_TRUE(recalculate(ws, FIELD_FIRST_PAYMENT));
    ws.purchase_price = 1000;
    EXPECT_TRUE(recalculate(ws, FIELD_PURCHASE_PRICE));
    ws.term_months = 3;
    EXPECT_TRUE(recalculate(ws, FIELD_TERM_MONTHS));
    ws.annual_rate = 12;
    EXPECT_TRUE(recalculate(ws, FIELD_ANNUAL_RATE));
    return ws;
}

// The 30-year house loan: 250,000 with 20 % down at 6.5 % from January 2027,
// titled "house"; with `balloon_years` above 0, a balloon then.
inline LoanWorksheet house_loan(float balloon_years = 0) {
    LoanWorksheet ws{};
    reset_worksheet(ws);
    std::strcpy(ws.title, "house");
    ws.first_payment = 2027 * 12 + 1;
    EXPECT_TRUE(recalculate(ws, FIELD_FIRST_PAYMENT));
    ws.purchase_price = 250000;
    EXPECT_TRUE(recalculate(ws, FIELD_PURCHASE_PRICE));
    ws.down_payment = 50000;
    EXPECT_TRUE(recalculate(ws, FIELD_DOWN_PAYMENT));
    ws.term_months = 360;
    EXPECT_TRUE(recalculate(ws, FIELD_TERM_MONTHS));
    ws.annual_rate = 6.5f;
    EXPECT_TRUE(recalculate(ws, FIELD_ANNUAL_RATE));
    if (balloon_years > 0) {
        ws.balloon_years = balloon_years;
        EXPECT_TRUE(recalculate(ws, FIELD_BALLOON_YEARS));
    }
    return ws;
}

}  // namespace app_test

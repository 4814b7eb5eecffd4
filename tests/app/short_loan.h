// The small loan the command-line tests save with the program's own writer:
// 1000 over three months at 12 % from January 2027, titled "car".
#pragma once

#include <gtest/gtest.h>

#include <cstring>

#include "calc/recalculate.h"
#include "model/worksheet.h"

namespace app_test {

// A loan whose values each go through the recalculation as if typed in
// their fields: the first payment, the price, the down payment, the term in
// months and the rate.
inline LoanWorksheet entered_loan(const char* title, MonthIndex first_payment, float price,
                                  float down_payment, std::int16_t months, float rate) {
    LoanWorksheet ws{};
    reset_worksheet(ws);
    std::strcpy(ws.title, title);
    ws.first_payment = first_payment;
    EXPECT_TRUE(recalculate(ws, FIELD_FIRST_PAYMENT));
    ws.purchase_price = price;
    EXPECT_TRUE(recalculate(ws, FIELD_PURCHASE_PRICE));
    ws.down_payment = down_payment;
    EXPECT_TRUE(recalculate(ws, FIELD_DOWN_PAYMENT));
    ws.term_months = months;
    EXPECT_TRUE(recalculate(ws, FIELD_TERM_MONTHS));
    ws.annual_rate = rate;
    EXPECT_TRUE(recalculate(ws, FIELD_ANNUAL_RATE));
    return ws;
}

inline LoanWorksheet short_loan() { return entered_loan("car", 2027 * 12 + 1, 1000, 0, 3, 12); }

// The 30-year house loan: 250,000 with 20 % down at 6.5 % from January 2027,
// titled "house"; with `balloon_years` above 0, a balloon then.
inline LoanWorksheet house_loan(float balloon_years = 0) {
    LoanWorksheet ws = entered_loan("house", 2027 * 12 + 1, 250000, 50000, 360, 6.5f);
    if (balloon_years > 0) {
        ws.balloon_years = balloon_years;
        EXPECT_TRUE(recalculate(ws, FIELD_BALLOON_YEARS));
    }
    return ws;
}

}  // namespace app_test

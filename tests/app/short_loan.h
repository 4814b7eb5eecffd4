// The small loan the command-line tests save with the program's own writer:
// 1000 over three months at 12 % from January 2027, titled "car"; and the
// 30-year house loan.
#pragma once

#include <gtest/gtest.h>

#include "calc/recalculate.h"
#include "model/worksheet.h"
#include "support/entered_loan.h"

namespace app_test {

// 1000 at 12 % over three months from January 2027.
inline LoanWorksheet short_loan() {
    return test_support::entered_loan("car", {{FIELD_FIRST_PAYMENT, 2027 * 12 + 1},
                                              {FIELD_PURCHASE_PRICE, 1000},
                                              {FIELD_TERM_MONTHS, 3},
                                              {FIELD_ANNUAL_RATE, 12}});
}

// The 30-year house loan: 250,000 with 20 % down at 6.5 % from January 2027,
// titled "house"; with `balloon_years` above 0, a balloon then.
inline LoanWorksheet house_loan(float balloon_years = 0) {
    LoanWorksheet ws = test_support::entered_loan("house", {{FIELD_FIRST_PAYMENT, 2027 * 12 + 1},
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

}  // namespace app_test

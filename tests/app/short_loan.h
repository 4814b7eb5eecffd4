// The small loan the command-line tests save with the program's own writer:
// 1000 over three months at 12 % from January 2027, titled "car".
#pragma once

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

}  // namespace app_test

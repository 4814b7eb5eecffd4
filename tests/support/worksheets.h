// Worksheets the tests share: the first screen's, and the worked loan of
// 12000 bought with 2000 down, 10000 over 12 months at 12 % from January
// 2024. Every member is given as the stored float's exact value, so any
// layer's tests (and the fuzz targets) can take the loan without the
// recalculation; the calc tests check that the recalculation leaves exactly
// these members.
#pragma once

#include <cstring>

#include "model/worksheet.h"

namespace test_support {

constexpr MonthIndex JANUARY_2024 = 2024 * 12 + 1;

// The worksheet as the program's first screen shows it in (year, month).
inline LoanWorksheet first_screen_worksheet(int year, int month) {
    LoanWorksheet ws{};
    reset_worksheet(ws);
    std::strcpy(ws.title, "Devoziro");
    apply_clock_defaults(ws, year, month);
    return ws;
}

// The worked loan's six inputs on a reset worksheet, nothing derived yet.
inline LoanWorksheet worked_loan_inputs() {
    LoanWorksheet ws{};
    reset_worksheet(ws);
    std::strcpy(ws.title, "Devoziro");
    ws.first_payment = JANUARY_2024;
    ws.purchase_price = 12000.0f;
    ws.down_payment = 2000.0f;
    ws.term_months = 12;
    ws.annual_rate = 12.0f;
    ws.interest_year = 2024;
    return ws;
}

// The worked loan as the recalculation leaves it once the down payment and
// the term are entered.
inline LoanWorksheet worked_loan() {
    LoanWorksheet ws = worked_loan_inputs();
    ws.last_payment = 24300;  // December 2024
    ws.amount_financed = 10000.0f;
    ws.percent_down = 16.66666603088379f;
    ws.term_years = 1.0f;
    ws.monthly_payment = 888.4879150390625f;
    ws.remaining_balance = 10000.0f;
    ws.interest_paid = 661.8545532226562f;
    ws.total_loan_cost = 10661.85546875f;  // 12 × payment lies halfway; ties to even
    ws.total_interest = 661.85546875f;
    ws.total_investment = 12661.85546875f;
    return ws;
}

// The worked loan three payments on, with a remaining payment of 1000 and a
// balloon after half a year, every member as the recalculation leaves it.
inline LoanWorksheet worked_loan_under_way() {
    LoanWorksheet ws = worked_loan();
    ws.payments_paid = 3;
    ws.remaining_balance = 7610.80224609375f;
    ws.remaining_payment = 1000.0f;
    ws.remaining_payments = 7;
    ws.balloon_years = 0.5f;
    ws.balloon_balance = 5149.2099609375f;
    ws.total_loan_cost = 10480.1376953125f;
    ws.total_interest = 480.1376953125f;
    ws.total_investment = 12480.1376953125f;
    return ws;
}

}  // namespace test_support

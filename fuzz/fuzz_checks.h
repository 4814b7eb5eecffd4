// Invariants every fuzz target checks on the worksheet.
#pragma once

#include <cmath>
#include <cstdlib>

#include "model/worksheet.h"
#include "support/worksheets.h"

// The worksheet as the program's first screen leaves it in December 2026.
inline LoanWorksheet first_screen_worksheet() {
    return test_support::first_screen_worksheet(2026, 12);
}

inline void check_worksheet(const LoanWorksheet& ws) {
    const float values[] = {
        ws.purchase_price,    ws.down_payment,    ws.annual_rate,       ws.balloon_years,
        ws.remaining_payment, ws.amount_financed, ws.percent_down,      ws.term_years,
        ws.monthly_payment,   ws.balloon_balance, ws.remaining_balance, ws.interest_paid,
        ws.total_loan_cost,   ws.total_interest,  ws.total_investment,
    };
    for (float value : values) {
        if (!std::isfinite(value)) std::abort();
    }
    if (ws.term_months < 1) std::abort();
    bool terminated = false;
    for (char ch : ws.title) terminated = terminated || ch == '\0';
    if (!terminated) std::abort();
}

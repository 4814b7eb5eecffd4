// The amortization schedule's row arithmetic and due dates, shared by the
// schedule's reports and the prepayment plan.
#pragma once

#include "model/worksheet.h"

// One payment's share of interest and principal, and the balance it leaves.
// Each is stored as a float before the next is formed from it.
struct AmortizationRow {
    float interest;
    float principal;
    float balance;  // never below 0
};

// The row of one payment of `monthly_payment` on `balance` at `annual_rate` percent.
AmortizationRow amortization_row(float balance, float annual_rate, float monthly_payment);

// The due date of payment `payment_number` (from 1): payment 1 falls due in
// the month of `first_payment`, each later one a month after the one before.
YearMonth payment_due_date(MonthIndex first_payment, int payment_number);

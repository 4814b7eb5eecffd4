#include "calc/schedule.h"

#include "calc/loan_math.h"

AmortizationRow amortization_row(float balance, float annual_rate, float monthly_payment) {
    // Unlike the worksheet's own monthly step the schedule stores interest and
    // principal before using them, so its balances can differ from the
    // remaining balance in the last cent.
    AmortizationRow row;
    row.interest = static_cast<float>(month_interest(balance, annual_rate));
    row.principal = static_cast<float>(static_cast<long double>(monthly_payment) - row.interest);
    row.balance = static_cast<float>(static_cast<long double>(balance) - row.principal);
    if (row.balance < 0) row.balance = 0;
    return row;
}

YearMonth payment_due_date(MonthIndex first_payment, int payment_number) {
    // Payment k falls due k - 1 months after the first.
    return decode_month_index(static_cast<MonthIndex>(first_payment + (payment_number - 1)));
}

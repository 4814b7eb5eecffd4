#include "calc/row_walk.h"

#include <cmath>

#include "calc/schedule.h"

bool has_schedule(const LoanWorksheet& ws) {
    return ws.monthly_payment > 0 && ws.amount_financed > 0;
}

int balloon_payment_number(const LoanWorksheet& ws) {
    const long double months = static_cast<long double>(ws.balloon_years) * MONTHS_PER_YEAR;
    // The recalculation refuses a balloon beyond the 16-bit count, so the
    // step count is within reach whenever it is before the term's end.
    if (!(months > 0) || !(months < ws.term_months)) return 0;
    const int steps = static_cast<int>(std::ceil(months));
    return steps < ws.term_months ? steps : 0;
}

RowWalk start_rows(const Analysis& analysis, RowRules rules) {
    const LoanWorksheet& ws = analysis.ws;
    const int balloon = rules.end == ROWS_UNTIL_PAID ? balloon_payment_number(ws) : 0;
    return {&analysis,
            rules,
            ws.amount_financed,
            ws.monthly_payment,
            1,
            balloon,
            !has_schedule(ws) || ws.term_months < 1};
}

bool next_row(RowWalk& walk, ScheduleRow& row) {
    if (walk.ended) return false;
    const LoanWorksheet& ws = walk.analysis->ws;
    const int k = walk.next_payment++;
    const float balance = walk.balance;
    const AmortizationRow table = amortization_row(balance, ws.annual_rate, walk.payment);
    row.payment_number = k;
    row.interest = {table.interest};
    row.balloon = false;
    if (walk.rules.end == ROWS_UNTIL_PAID && table.principal >= balance && balance > 0) {
        // This payment pays the loan off: what is owed, and no more.
        row.principal = {balance};
        row.payment = {static_cast<float>(static_cast<long double>(balance) + table.interest)};
        row.extra = {0};
        row.balance = {0};
    } else {
        row.principal = {table.principal};
        row.payment = {walk.payment};
        float extra =
            walk.rules.extras == EXTRAS_OF_PLAN ? extras_due(ws, walk.analysis->plan, k) : 0.0f;
        if (extra > table.balance) extra = table.balance;
        row.extra = {extra};
        row.balance = {static_cast<float>(static_cast<long double>(table.balance) - extra)};
        if (k == walk.balloon_payment) {
            // The balance still owed falls due with this payment.
            const long double owed = row.balance.stored;
            row.payment = {static_cast<float>(row.payment.stored + owed)};
            row.principal = {static_cast<float>(row.principal.stored + owed)};
            row.balance = {0};
            row.balloon = true;
        }
    }
    walk.balance = row.balance.stored;
    walk.ended = k >= ws.term_months || (walk.rules.end == ROWS_UNTIL_PAID && walk.balance == 0);
    return true;
}

#include "calc/row_walk.h"

#include "calc/schedule.h"

bool has_schedule(const LoanWorksheet& ws) {
    return ws.monthly_payment > 0 && ws.amount_financed > 0;
}

RowWalk start_rows(const Analysis& analysis, RowRules rules) {
    const LoanWorksheet& ws = analysis.ws;
    return {&analysis, rules, ws.amount_financed, 1, !has_schedule(ws) || ws.term_months < 1};
}

bool next_row(RowWalk& walk, ScheduleRow& row) {
    if (walk.ended) return false;
    const LoanWorksheet& ws = walk.analysis->ws;
    const int k = walk.next_payment++;
    const float balance = walk.balance;
    const AmortizationRow table = amortization_row(balance, ws.annual_rate, ws.monthly_payment);
    row.payment_number = k;
    row.interest = {table.interest};
    if (walk.rules.end == ROWS_UNTIL_PAID && table.principal >= balance && balance > 0) {
        // This payment pays the loan off: what is owed, and no more.
        row.principal = {balance};
        row.payment = {static_cast<float>(static_cast<long double>(balance) + table.interest)};
        row.extra = {0};
        row.balance = {0};
    } else {
        row.principal = {table.principal};
        row.payment = {ws.monthly_payment};
        float extra =
            walk.rules.extras == EXTRAS_OF_PLAN ? extras_due(ws, walk.analysis->plan, k) : 0.0f;
        if (extra > table.balance) extra = table.balance;
        row.extra = {extra};
        row.balance = {static_cast<float>(static_cast<long double>(table.balance) - extra)};
    }
    walk.balance = row.balance.stored;
    walk.ended = k >= ws.term_months || (walk.rules.end == ROWS_UNTIL_PAID && walk.balance == 0);
    return true;
}

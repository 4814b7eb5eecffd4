/*
 * Runs a loan's amortization rows one at a time with a plan's extras added, and totals them to
 * show what the plan saves. start_plan_walk sets up the state, and each next_plan_row call takes
 * its balance and payment number from there, fills one row and moves the state on, so rows come
 * strictly in order. plan_figures drains one walk into totals, and compare_plan does so without
 * and with the plan. The other functions build a plan, test it or bring it back within the term.
 */
#include "calc/prepayment_plan.h"

#include "calc/schedule.h"

namespace {

constexpr std::int16_t DECEMBER = 12;

// Takes an int because payments_paid + 1 can reach 32768; the value is limited before it is
// narrowed. With a term of 360, 361 becomes 360 and 0 becomes 1.
std::int16_t within_term(int payment, const LoanWorksheet& ws) {
    const int last = plan_last_payment_number(ws);
    if (payment > last) return static_cast<std::int16_t>(last);
    if (payment < 1) return 1;
    return static_cast<std::int16_t>(payment);
}

bool payment_fits(int payment, const LoanWorksheet& ws) {
    return payment >= 1 && payment <= plan_last_payment_number(ws);
}

// The extras due with payment k: monthly, yearly, then the one-time ones in
// their order, summed in extended precision and stored once.
float extras_due(const LoanWorksheet& ws, const PrepaymentPlan& plan, int k) {
    long double sum = 0;
    if (k >= plan.start_payment) {
        sum += plan.monthly_extra;
        // A yearly extra of 0 adds nothing, so its due date is not decoded.
        if (plan.yearly_extra != 0 &&
            payment_due_date(ws.first_payment, k).month == plan.yearly_month) {
            sum += plan.yearly_extra;
        }
    }
    // One-time extras do not wait for start_payment, and entries naming the same payment add up:
    // 200 and 300 at payment 10 give 500.
    for (const OneTimeExtra& once : plan.one_time) {
        if (once.payment == k) sum += once.amount;
    }
    return static_cast<float>(sum);
}

}  // namespace

PrepaymentPlan no_plan(const LoanWorksheet& ws) {
    PrepaymentPlan plan{};
    plan.start_payment = within_term(ws.payments_paid + 1, ws);
    plan.yearly_month = DECEMBER;
    for (OneTimeExtra& once : plan.one_time) once.payment = plan.start_payment;
    return plan;
}

bool plan_is_set(const PrepaymentPlan& plan) {
    if (plan.monthly_extra != 0 || plan.yearly_extra != 0) return true;
    for (const OneTimeExtra& once : plan.one_time) {
        if (once.amount != 0) return true;
    }
    return false;
}

// NaN fails the first comparison and is refused; -0 passes it.
bool plan_amount_fits(float value) { return value >= 0 && fits_columns(value, VALUE_COLUMNS); }

int plan_last_payment_number(const LoanWorksheet& ws) {
    return ws.term_months > 1 ? ws.term_months : 1;
}

bool plan_fits_worksheet(const PrepaymentPlan& plan, const LoanWorksheet& ws) {
    if (!plan_amount_fits(plan.monthly_extra) || !plan_amount_fits(plan.yearly_extra)) return false;
    if (plan.yearly_month < 1 || plan.yearly_month > DECEMBER) return false;
    if (!payment_fits(plan.start_payment, ws)) return false;
    for (const OneTimeExtra& once : plan.one_time) {
        if (!plan_amount_fits(once.amount) || !payment_fits(once.payment, ws)) return false;
    }
    return true;
}

void limit_plan_to_term(PrepaymentPlan& plan, const LoanWorksheet& ws) {
    plan.start_payment = within_term(plan.start_payment, ws);
    for (OneTimeExtra& once : plan.one_time) once.payment = within_term(once.payment, ws);
}

PlanWalk start_plan_walk(const LoanWorksheet& ws) {
    // The amortization schedule's own guard: without it there is no schedule.
    const bool rows = ws.monthly_payment > 0 && ws.amount_financed > 0;
    return {ws.amount_financed, 1, !rows};
}

// When it returns false, row is left as it was and walk.balance still holds the balance after the
// last row, which plan_figures reports as balance_left.
bool next_plan_row(const LoanWorksheet& ws, const PrepaymentPlan* plan, PlanWalk& walk,
                   PlanRow& row) {
    if (walk.ended || walk.next_payment > ws.term_months) {
        walk.ended = true;
        return false;
    }
    const int k = walk.next_payment++;
    const float balance = walk.balance;
    // Interest and principal exactly as the amortization table's row k.
    const AmortizationRow table = amortization_row(balance, ws.annual_rate, ws.monthly_payment);
    row.payment_number = k;
    row.interest = table.interest;
    // With 500 owed, 5 of interest and a monthly payment of 860, the principal of 855 covers the
    // balance, so the row pays 505 and takes no extra.
    if (table.principal >= balance && balance > 0) {
        // This payment pays the loan off: what is owed, and no more.
        row.principal = balance;
        row.payment = static_cast<float>(static_cast<long double>(balance) + table.interest);
        row.extra = 0;
        row.balance = 0;
    } else {
        row.principal = table.principal;
        row.payment = ws.monthly_payment;
        row.extra = plan == nullptr ? 0.0f : extras_due(ws, *plan, k);
        // The extras stop at what the payment leaves owed: with 300 left, 500 becomes 300 and the
        // balance comes to exactly 0, which the end test below relies on.
        if (row.extra > table.balance) row.extra = table.balance;
        row.balance = static_cast<float>(static_cast<long double>(table.balance) - row.extra);
    }
    walk.balance = row.balance;
    if (row.balance == 0) walk.ended = true;
    return true;
}

PlanFigures plan_figures(const LoanWorksheet& ws, const PrepaymentPlan* plan) {
    PlanWalk walk = start_plan_walk(ws);
    long double interest = 0;
    long double extra = 0;
    int payments = 0;
    PlanRow row;
    while (next_plan_row(ws, plan, walk, row)) {
        interest += row.interest;
        extra += row.extra;
        ++payments;
    }
    PlanFigures figures;
    figures.payments = static_cast<std::int16_t>(payments);
    // A walk without rows gives the month before the first payment.
    figures.last_due = static_cast<MonthIndex>(ws.first_payment + payments - 1);
    figures.total_interest = static_cast<float>(interest);
    figures.total_extra = static_cast<float>(extra);
    figures.balance_left = walk.balance;
    // The extras need no term of their own, since they already lower the balance left: 10000
    // financed, 800 of interest and nothing left give 10800.
    figures.total_paid = static_cast<float>(static_cast<long double>(ws.amount_financed) +
                                            figures.total_interest - figures.balance_left);
    return figures;
}

// Both runs start at payment 1 from the amount financed, so payments already made shorten neither.
// A loan of 360 rows that the plan ends after 300 saves 60 payments.
PlanComparison compare_plan(const LoanWorksheet& ws, const PrepaymentPlan& plan) {
    PlanComparison comparison;
    comparison.scheduled = plan_figures(ws, nullptr);
    comparison.planned = plan_figures(ws, &plan);
    comparison.payments_saved =
        static_cast<std::int16_t>(comparison.scheduled.payments - comparison.planned.payments);
    comparison.interest_saved =
        static_cast<float>(static_cast<long double>(comparison.scheduled.total_interest) -
                           comparison.planned.total_interest);
    return comparison;
}

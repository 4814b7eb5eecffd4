// The prepayment plan's figures recomputed after one change of the plan: the
// loan as scheduled and with the plan, both walked row by row, for the house
// loan of 360 months and the longest loan the worksheet takes.
#include <benchmark/benchmark.h>

#include "calc/plan_figures.h"
#include "calc/prepayment_plan.h"
#include "calc/recalculate.h"

namespace {

LoanWorksheet entered_loan(MonthIndex first, float price, float percent_down, int months,
                           float rate) {
    LoanWorksheet ws{};
    reset_worksheet(ws);
    ws.first_payment = first;
    static_cast<void>(recalculate(ws, FIELD_FIRST_PAYMENT));  // every step is taken for these loans
    ws.purchase_price = price;
    static_cast<void>(
        recalculate(ws, FIELD_PURCHASE_PRICE));  // every step is taken for these loans
    ws.percent_down = percent_down;
    static_cast<void>(recalculate(ws, FIELD_PERCENT_DOWN));  // every step is taken for these loans
    ws.term_months = static_cast<std::int16_t>(months);
    static_cast<void>(recalculate(ws, FIELD_TERM_MONTHS));  // every step is taken for these loans
    ws.annual_rate = rate;
    static_cast<void>(recalculate(ws, FIELD_ANNUAL_RATE));  // every step is taken for these loans
    return ws;
}

// Every kind of extra in use, so each row sums all of them; the monthly
// extra changes from one pass to the next, as when it is typed again.
PrepaymentPlan every_kind(const LoanWorksheet& ws, float monthly, float yearly, float once) {
    PrepaymentPlan plan = no_plan(ws);
    plan.monthly_extra = monthly;
    plan.yearly_extra = yearly;
    plan.yearly_month = 12;
    for (int i = 0; i < PLAN_ONE_TIME_CAPACITY; ++i) {
        plan.one_time[i] = {once, static_cast<std::int16_t>(1 + i * ws.term_months / 8)};
    }
    return plan;
}

void run_changes(benchmark::State& state, const LoanWorksheet& ws, PrepaymentPlan plan) {
    const float monthly_extra = plan.monthly_extra;
    int pass = 0;
    for (auto _ : state) {
        plan.monthly_extra = monthly_extra + static_cast<float>(pass++ % 2);
        PlanComparison comparison = compare_plan({ws, plan});
        benchmark::DoNotOptimize(comparison);
    }
}

// 250,000 at 20 % down, 6.5 % over 30 years, 200 more a month.
void BM_PlanFiguresHouse(benchmark::State& state) {
    const LoanWorksheet ws = entered_loan(2027 * 12 + 1, 250000.0f, 20.0f, 360, 6.5f);
    run_changes(state, ws, every_kind(ws, 200.0f, 1000.0f, 500.0f));
}
BENCHMARK(BM_PlanFiguresHouse)->Unit(benchmark::kMicrosecond);

// 32,755 months from January of year 1, with extras below half the float
// spacing at the balance, so that none ends the loan early: both walks run
// every row.
void BM_PlanFiguresLongestLoan(benchmark::State& state) {
    const LoanWorksheet ws = entered_loan(1 * 12 + 1, 100000.0f, 0.0f, 32755, 5.0f);
    const PrepaymentPlan plan = every_kind(ws, 0.001f, 0.001f, 0.001f);
    const PlanComparison check = compare_plan({ws, plan});
    if (ws.last_payment != 32767 || check.planned.payments != 32755 ||
        check.planned.total_extra == 0) {
        state.SkipWithError("the longest loan did not run its full term with extras");
        return;
    }
    run_changes(state, ws, plan);
}
BENCHMARK(BM_PlanFiguresLongestLoan)->Unit(benchmark::kMicrosecond);

}  // namespace

// The prepayment plan's figures recomputed after one change of the plan: the
// loan as scheduled and with the plan, both walked row by row, for the house
// loan of 360 months and the longest loan the worksheet takes. Beside them
// the costs page's figures after one change of a cost: the rows in whole
// cents as scheduled and with the plan, mortgage insurance, prepaid interest
// over odd days and the APR.
#include <benchmark/benchmark.h>

#include "calc/cost_figures.h"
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

// Mortgage insurance that runs to the midpoint, a closing with odd days and
// points and fees; the insurance rate changes from one pass to the next, as
// when it is typed again.
LoanCosts costs_with_everything() {
    LoanCosts costs;
    costs.property_tax = 2400;
    costs.insurance = 1200;
    costs.dues = 50;
    costs.mortgage_insurance = 0.6f;
    costs.points = 1.5f;
    costs.fees = 2000;
    return costs;
}

void run_cost_changes(benchmark::State& state, const Analysis& given) {
    Analysis analysis = given;
    const float rate = analysis.costs.mortgage_insurance;
    int pass = 0;
    for (auto _ : state) {
        analysis.costs.mortgage_insurance = rate + 0.01f * static_cast<float>(pass++ % 2);
        CostFigures figures = cost_figures(analysis);
        benchmark::DoNotOptimize(figures);
    }
}

// The house loan with 5 % down, closing on the 15th, with 200 more a month.
void BM_CostFiguresHouse(benchmark::State& state) {
    const LoanWorksheet ws = entered_loan(2027 * 12 + 1, 250000.0f, 5.0f, 360, 6.5f);
    Analysis analysis = {ws, every_kind(ws, 200.0f, 1000.0f, 500.0f), costs_with_everything()};
    analysis.costs.closing = {11, 15, 2026};
    const CostFigures check = cost_figures(analysis);
    if (!check.apr.found || check.scheduled.last_paid == 0 || check.first.odd_days != 16) {
        state.SkipWithError("the house loan's costs are not all there");
        return;
    }
    run_cost_changes(state, analysis);
}
BENCHMARK(BM_CostFiguresHouse)->Unit(benchmark::kMicrosecond);

// The longest loan, nothing down, at 0.05 %, a rate at which the payment in
// cents still repays principal from the first row (at 5 % it would be the
// month's interest to the cent, and whole cents have no rows): mortgage
// insurance for a third of the rows, odd days from a closing on 15 December
// of the year before, and the plan's rows walked as well.
void BM_CostFiguresLongestLoan(benchmark::State& state) {
    const LoanWorksheet ws = entered_loan(1 * 12 + 1, 100000.0f, 0.0f, 32755, 0.05f);
    Analysis analysis = {ws, every_kind(ws, 0.001f, 0.001f, 0.001f), costs_with_everything()};
    analysis.costs.closing = {12, 15, 0};
    const CostFigures check = cost_figures(analysis);
    if (check.payments < 32700 || !check.apr.found || check.scheduled.last_paid < 10000 ||
        check.first.odd_days != 17 || !check.has_plan) {
        state.SkipWithError("the longest loan's costs are not all there");
        return;
    }
    run_cost_changes(state, analysis);
}
BENCHMARK(BM_CostFiguresLongestLoan)->Unit(benchmark::kMicrosecond);

}  // namespace
